#pragma once
// The add/update dialog of the templates window. It answers with the
// template's text; the caller adds it or puts it into the row it edits.

#include <QDialog>

#include <functional>
#include <optional>

namespace Ui {
class UpdateTemp;
}
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class UpdateTemp : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateTemp(QWidget *parent = nullptr);
    ~UpdateTemp() override;

    // Whether a text is already one of the templates.
    void setDuplicateCheck(std::function<bool(const QString &text)> isDuplicate);
    // Run the dialog: the trimmed text to store, or nothing when cancelled.
    std::optional<QString> addTemplate();
    std::optional<QString> editTemplate(const QString &text);

    QPlainTextEdit *m_templ_msg_str() const;
    QLineEdit *m_s_temp_str() const;
    QLabel *m_st_msg_cnt() const;

    // The count label's text for a template: the main window's length rules,
    // with its Unicode option and language tables ("%d Characters" unset).
    void setLengthLabel(std::function<QString(const QString &message)> lengthLabel);
    void showLength(const QString &text);

public slots:
    void OKPressed();
    void CancelPressed();
    void textDidChange();

protected:
    void reject() override { CancelPressed(); }

private:
    void emptyControls();
    std::optional<QString> run(const QString &title);
    bool isDuplicate(const QString &text) const { return m_isDuplicate && m_isDuplicate(text); }

    Ui::UpdateTemp *m_ui;
    bool m_updating = false;
    std::optional<QString> m_answer;
    std::function<bool(const QString &)> m_isDuplicate;
    std::function<QString(const QString &)> m_lengthLabel;
};
