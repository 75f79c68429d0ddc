#include "recipients/Outcome.h"

#include <QStringList>

#include <iterator>

namespace {

struct OutcomeRow
{
    corvane::Outcome outcome;
    const char *word;
    const char *text;
    int details;
    const char *note;
};

using namespace corvane;
constexpr OutcomeRow kOutcomes[] = {
#define CORVANE_OUTCOME_ROW(name, word, text, detail, note) {Outcome::name, word, text, detail, note},
    CORVANE_OUTCOMES(CORVANE_OUTCOME_ROW)
#undef CORVANE_OUTCOME_ROW
};

// The table is indexed by the enumeration's values.
constexpr bool inEnumOrder()
{
    for (int i = 0; i < int(std::size(kOutcomes)); ++i) {
        if (int(kOutcomes[i].outcome) != i)
            return false;
    }
    return true;
}
static_assert(inEnumOrder());

const OutcomeRow &rowOf(corvane::Outcome outcome)
{
    return kOutcomes[int(outcome)];
}

} // namespace

QString corvane::outcomeName(Outcome outcome)
{
    return QString::fromLatin1(rowOf(outcome).word);
}

bool corvane::outcomeFromName(const QString &name, Outcome *outcome)
{
    for (const OutcomeRow &row : kOutcomes) {
        if (*row.word != '\0' && name == QLatin1String(row.word)) {
            *outcome = row.outcome;
            return true;
        }
    }
    return false;
}

QString corvane::outcomeNames()
{
    QStringList names;
    for (const OutcomeRow &row : kOutcomes) {
        if (*row.word != '\0')
            names << QString::fromLatin1(row.word);
    }
    return names.join(QStringLiteral(", "));
}

QString corvane::outcomeText(Outcome outcome)
{
    return QString::fromLatin1(rowOf(outcome).text);
}

int corvane::outcomeDetails(Outcome outcome)
{
    return rowOf(outcome).details;
}

QString corvane::outcomeNote(Outcome outcome)
{
    return QString::fromUtf8(rowOf(outcome).note);
}
