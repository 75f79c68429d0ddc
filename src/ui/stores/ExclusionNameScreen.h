#pragma once
// The exclusion wizard's naming screen: the name field of a new list, held
// to 50 characters, and the name rule applied when the user goes on.

#include <QString>
#include <QStringList>

class QLineEdit;

namespace corvane {

class ExclusionNameScreen
{
public:
    explicit ExclusionNameScreen(QLineEdit *field) : m_field(field) {}

    // The field's text, trimmed.
    QString name() const;
    // Whether name (trimmed) may name a new list beside existing; if not, the
    // user is told why and, where retyping helps, the field gets the focus.
    bool accepts(const QString &name, const QStringList &existing) const;
    void limitLength();

private:
    QLineEdit *m_field;
};

} // namespace corvane
