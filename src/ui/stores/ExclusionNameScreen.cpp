/*
 * Reads, checks and shortens the name typed for a new list, working on a line edit it does not
 * own.
 */
#include "ui/stores/ExclusionNameScreen.h"

#include "core/Prompter.h"
#include "core/TextHelpers.h"
#include "stores/ExclusionRules.h"
#include "stores/ExclusionTexts.h"

#include <QLineEdit>

namespace corvane {

namespace {

constexpr int kMaxNameField = 50;

} // namespace

QString ExclusionNameScreen::name() const
{
    return Trim_Str(m_field->text());
}

// An empty refusal means the name is accepted. The refusals are told apart by their text, so a
// name already taken leaves the focus alone.
bool ExclusionNameScreen::accepts(const QString &name, const QStringList &existing) const
{
    const QString refusal = exclusionListNameRefusal(name, existing);
    if (refusal.isEmpty())
        return true;
    Show_MessageBox(refusal);
    if (refusal != QString::fromUtf8(texts::kListNameExists))
        m_field->setFocus(Qt::OtherFocusReason);
    return false;
}

// setText emits textChanged, which leads back here: 53 characters are cut to 50, and the second
// pass finds 50 and stops.
void ExclusionNameScreen::limitLength()
{
    if (m_field->text().size() > kMaxNameField)
        m_field->setText(m_field->text().left(kMaxNameField));
}

} // namespace corvane
