#include "export/ExportLayouts.h"

#include "recipients/RecipientEntry.h"

#include <QFileInfo>
#include <QtEndian>

namespace {

using corvane::ExportMode;

// Fields are joined by concatenation, never through a format: a message
// holding "%1" must come out as typed.
QString textHeader(QLatin1StringView title)
{
    const QString separator = corvane::exportSeparator();
    return separator + QLatin1String("\n\n\t\t\t") + title + QLatin1String("\t\t\t\n\n") + separator
        + QLatin1Char('\n');
}

QString htmlHeader(QLatin1StringView name)
{
    return QLatin1String("<html><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><head><title>[ "
                         "Corvane - ")
        + name
        + QLatin1String(" ]</title><style type=text/css>Body,Td,Th{font-family:Verdana, Arial, Helvetica, sans-serif; "
                        "font-size:11px}.style1 {font-size: 16px;font-weight: bold; color: #000000;}.style2 {font-size: "
                        "11px;font-weight: normal; color: #000000;}.style3 {font-size: 16px;font-weight: bold;\tcolor: "
                        "#ffffff;\t}style4 {font-size: 12px;font-weight: bold;\tcolor: #000000;\t}.</style></head><body "
                        "bgcolor =#f1f4fa><table width=1000 border=0 align=center cellpadding=0 cellspacing=0 "
                        "bordercolor=#000000><tr><td align = center class= style1>[ Corvane - ")
        + name
        + QLatin1String(" ]</td></tr></table><br><table width=1000 border=0 align=center cellpadding=0 cellspacing=0 "
                        "bordercolor=#000000><tr></tr></table><br><br><table width=1000 border=1 align=center "
                        "cellpadding=0 cellspacing=0 bordercolor=#000000><tr><th height = 30 bgcolor = #647dbe align = "
                        "Left class =style3>")
        + name + QLatin1String(":</th></tr>");
}

QString htmlRow(const QString &innerTable)
{
    return QLatin1String("<tr><td  height = 50 class = style2>") + innerTable + QLatin1String("</td></tr>");
}

// One piece: the byte-order mark, then the text in UTF-16 little-endian.
void appendUtf16Piece(QByteArray &out, const QString &piece)
{
    const qsizetype start = out.size();
    out.resize(start + 2 + piece.size() * 2);
    char *dest = out.data() + start;
    dest[0] = char(0xFF);
    dest[1] = char(0xFE);
    qToLittleEndian<char16_t>(piece.utf16(), piece.size(), dest + 2);
}

template<class Record, class Piece>
QByteArray utf16Export(const QString &header, const QList<Record> &records, Piece piece)
{
    QByteArray out;
    appendUtf16Piece(out, header);
    for (const Record &record : records)
        appendUtf16Piece(out, piece(record));
    return out;
}

QString sentTextPiece(const corvane::SentExportRecord &record, const QString &separator)
{
    return QLatin1String("Date\t: ") + record.Date + QLatin1String("\nNumber\t: ") + record.Number
        + QLatin1String("\nMessage\t: ") + record.Message + QLatin1Char('\n') + separator + QLatin1Char('\n');
}

QString sentHtmlPiece(const corvane::SentExportRecord &record)
{
    return htmlRow(QLatin1String("<table><tr><td width=60>Date</td><td>:&nbsp;&nbsp;</td><td>")
                   + corvane::htmlEscaped(record.Date)
                   + QLatin1String("</td><tr><td width=60>Number</td><td>:&nbsp;&nbsp;</td><td>")
                   + corvane::htmlEscaped(record.Number)
                   + QLatin1String("</td><tr><td width=60>Message</td><td>:&nbsp;&nbsp;</td><td>")
                   + corvane::htmlMessage(record.Message) + QLatin1String("</td></table>"));
}

QString templateHtmlPiece(const corvane::TemplateExportRecord &record)
{
    return htmlRow(QLatin1String("<table><tr><td width=1></td><td></td><td>") + corvane::htmlMessage(record.Message)
                   + QLatin1String("</td></table>"));
}

} // namespace

QString corvane::exportSeparator()
{
    return QString(76, QLatin1Char('='));
}

QByteArray corvane::recipientListExport(const QList<RecipientEntry> &rows)
{
    QByteArray out = textHeader(QLatin1String("[ Corvane - Contact List ]")).toUtf8();
    for (const RecipientEntry &row : rows) {
        out += row.Number.toUtf8();
        out += '\n';
    }
    return out;
}

QByteArray corvane::sentItemsExport(const QList<SentExportRecord> &records, ExportMode mode)
{
    if (mode == ExportMode::Html)
        return utf16Export(htmlHeader(QLatin1String("Sent Items")), records, sentHtmlPiece);
    const QString separator = exportSeparator();
    return utf16Export(textHeader(QLatin1String("[ Corvane - Sent Items]")), records,
                       [&](const SentExportRecord &record) { return sentTextPiece(record, separator); });
}

QByteArray corvane::templatesExport(const QList<TemplateExportRecord> &records, ExportMode mode)
{
    if (mode == ExportMode::Html)
        return utf16Export(htmlHeader(QLatin1String("Templates")), records, templateHtmlPiece);
    const QString separator = exportSeparator();
    return utf16Export(textHeader(QLatin1String("[ Corvane - Templates]")), records,
                       [&](const TemplateExportRecord &record) {
                           return record.Message + QLatin1Char('\n') + separator + QLatin1Char('\n');
                       });
}

QString corvane::htmlEscaped(const QString &text)
{
    // The page must show a field as typed, never run it as markup.
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"))
        .replace(QLatin1Char('<'), QLatin1String("&lt;"))
        .replace(QLatin1Char('>'), QLatin1String("&gt;"));
}

QString corvane::htmlMessage(const QString &text)
{
    return htmlEscaped(text)
        .replace(QLatin1Char('\n'), QLatin1String("<br>"))
        .replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
}

QString corvane::withExportExtension(const QString &path, const QString &extension)
{
    if (QFileInfo(path).suffix().toLower() == extension)
        return path;
    return path + QLatin1Char('.') + extension;
}
