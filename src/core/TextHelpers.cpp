#include "core/TextHelpers.h"

namespace {

bool isTrimmable(QChar c)
{
    const char16_t u = c.unicode();
    if (u == u' ' || u == u'\t' || (u >= 0x0A && u <= 0x0D) || u == 0x85)
        return true;
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QString Left_Str_substringToIndex(const QString &text, int32_t count)
{
    if (count < 0)
        count = 0;
    if (count >= text.size())
        return text;
    return text.left(count);
}

QString Right_Str_substringFromIndex(const QString &text, int32_t count)
{
    if (count < 0)
        count = 0;
    if (count >= text.size())
        return text;
    return text.right(count);
}

QString Read_Str_FromIndex(const QString &text, uint32_t index)
{
    if (index > static_cast<uint32_t>(text.size()))
        return QString();
    return text.mid(static_cast<qsizetype>(index));
}

QString Read_Str_Upto_Index(const QString &text, uint32_t index)
{
    if (index > static_cast<uint32_t>(text.size()))
        return QString();
    return text.left(static_cast<qsizetype>(index));
}

QString Trim_Str(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmable(text.at(begin)))
        ++begin;
    while (end > begin && isTrimmable(text.at(end - 1)))
        --end;
    if (begin == 0 && end == text.size())
        return text;
    return text.mid(begin, end - begin);
}

bool Find_Str(const QString &text, const QString &part)
{
    if (part.isEmpty())
        return false;
    return text.contains(part, Qt::CaseSensitive);
}
