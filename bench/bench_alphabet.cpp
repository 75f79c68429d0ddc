// How many SMS a 300-character text takes in four languages: in the default
// tables (with what they change), in the language's national tables, and as
// Unicode. The figures are counts, the same on every machine.

#include "Bench.h"

#include "gsm/MessageParts.h"
#include "gsm/PartCount.h"
#include "gsm/SevenBitText.h"

namespace {

QString ofLength(const QString &sentence, int length)
{
    QString text;
    while (text.size() < length)
        text += sentence;
    return text.left(length);
}

void count(const char *name, const QString &sentence, corvane::gsm::NationalLanguage language)
{
    using namespace corvane::gsm;
    const QString text = ofLength(sentence, 300);
    const int defaultParts = partCount(text, {});
    const int changed = changedCharacterCount(text);
    const ShiftTables tables = bestShiftTables(text, language);
    const QString national = language == NationalLanguage::None
        ? QStringLiteral("no tables in the standard")
        : QStringLiteral("%1 SMS, %2 changed").arg(partCount(text, {false, PartRoute::Phone, tables}))
              .arg(changedCharacterCount(text, tables));
    const int unicodeParts = partCount(text, {true, PartRoute::Phone, {}});
    bench::print(QStringLiteral("%1, 300 characters: default tables %2 SMS (%3 changed); national tables %4; "
                                "Unicode %5 SMS (%6x the default)")
                     .arg(QLatin1String(name))
                     .arg(defaultParts)
                     .arg(changed)
                     .arg(national)
                     .arg(unicodeParts)
                     .arg(double(unicodeParts) / defaultParts, 0, 'f', 1));
}

} // namespace

CORVANE_BENCH("alphabet: SMS for a 300-character text, default tables, national tables, Unicode")
{
    using corvane::gsm::NationalLanguage;
    count("Italian", QStringLiteral("Per di pi\u00F9, la citt\u00E0 \u00E8 gi\u00E0 cos\u00EC bella; perch\u00E9 no? "),
          NationalLanguage::None);
    count("Turkish", QStringLiteral("\u015Eimdi \u0130stanbul'da \u00E7ok g\u00FCzel bir g\u00FCn, \u0131l\u0131k ve a\u00E7\u0131k. "),
          NationalLanguage::Turkish);
    count("Portuguese", QStringLiteral("N\u00E3o h\u00E1 \u00F4nibus \u00E0s tr\u00EAs; voc\u00EA est\u00E1 l\u00E1? A\u00E7\u00E3o j\u00E1. "),
          NationalLanguage::Portuguese);
    count("Spanish", QStringLiteral("\u00BFQu\u00E9 tal? La canci\u00F3n de Jos\u00E9 est\u00E1 aqu\u00ED, s\u00ED. "),
          NationalLanguage::Spanish);
}
