#include "export/ExportLayouts.h"

#include "recipients/RecipientEntry.h"

#include <QFileInfo>
#include <QtEndian>

#include <algorithm>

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

// One field for the page, appended to piece: "&", "<" and ">" escaped; in a
// message also every "\n" as "<br>" and every space as "&nbsp;". One pass,
// no copy of the field.
void appendHtml(QString &piece, const QString &field, bool message)
{
    const QChar *begin = field.constData();
    const QChar *run = begin;
    const QChar *end = begin + field.size();
    for (const QChar *c = begin; c != end; ++c) {
        QLatin1String replacement;
        switch (c->unicode()) {
        case '&':
            replacement = QLatin1String("&amp;");
            break;
        case '<':
            replacement = QLatin1String("&lt;");
            break;
        case '>':
            replacement = QLatin1String("&gt;");
            break;
        case '\n':
            if (message)
                replacement = QLatin1String("<br>");
            break;
        case ' ':
            if (message)
                replacement = QLatin1String("&nbsp;");
            break;
        default:
            break;
        }
        if (replacement.isNull())
            continue;
        piece += QStringView(run, c);
        piece += replacement;
        run = c + 1;
    }
    piece += QStringView(run, end);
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

// The header, then one piece per record that build appends to a buffer kept
// across records (so its memory is allocated once), then the footer if any.
template<class Record, class Build>
QByteArray utf16Export(const QString &header, const QList<Record> &records, Build build,
                       const QString &footer = QString())
{
    QByteArray out;
    appendUtf16Piece(out, header);
    QString piece;
    for (qsizetype i = 0; i < records.size(); ++i) {
        piece.resize(0);
        build(piece, records.at(i));
        // Room for the rest at this piece's size, at least doubling: one
        // allocation for lists of like records, never one per piece.
        const qsizetype need = 2 + piece.size() * 2;
        if (out.capacity() - out.size() < need)
            out.reserve(std::max(out.size() * 2, out.size() + need * (records.size() - i)));
        appendUtf16Piece(out, piece);
    }
    if (!footer.isEmpty())
        appendUtf16Piece(out, footer);
    return out;
}

void sentTextPiece(QString &piece, const corvane::SentExportRecord &record, const QString &separator)
{
    piece += QLatin1String("Date\t: ");
    piece += record.Date;
    piece += QLatin1String("\nNumber\t: ");
    piece += record.Number;
    piece += QLatin1String("\nMessage\t: ");
    piece += record.Message;
    piece += QLatin1Char('\n');
    piece += separator;
    piece += QLatin1Char('\n');
}

const QLatin1String kRowStart("<tr><td  height = 50 class = style2>");
const QLatin1String kRowEnd("</td></tr>");
// Closes what the header opened (its last table, the body, the page): every
// element the page opens is closed.
const QLatin1String kHtmlFooter("</table></body></html>");

void sentHtmlPiece(QString &piece, const corvane::SentExportRecord &record)
{
    piece += kRowStart;
    piece += QLatin1String("<table><tr><td width=60>Date</td><td>:&nbsp;&nbsp;</td><td>");
    appendHtml(piece, record.Date, false);
    piece += QLatin1String("</td></tr><tr><td width=60>Number</td><td>:&nbsp;&nbsp;</td><td>");
    appendHtml(piece, record.Number, false);
    piece += QLatin1String("</td></tr><tr><td width=60>Message</td><td>:&nbsp;&nbsp;</td><td>");
    appendHtml(piece, record.Message, true);
    piece += QLatin1String("</td></tr></table>");
    piece += kRowEnd;
}

void templateHtmlPiece(QString &piece, const corvane::TemplateExportRecord &record)
{
    piece += kRowStart;
    piece += QLatin1String("<table><tr><td width=1></td><td></td><td>");
    appendHtml(piece, record.Message, true);
    piece += QLatin1String("</td></tr></table>");
    piece += kRowEnd;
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
        return utf16Export(htmlHeader(QLatin1String("Sent Items")), records, sentHtmlPiece, kHtmlFooter);
    const QString separator = exportSeparator();
    return utf16Export(textHeader(QLatin1String("[ Corvane - Sent Items]")), records,
                       [&](QString &piece, const SentExportRecord &record) { sentTextPiece(piece, record, separator); });
}

QByteArray corvane::templatesExport(const QList<TemplateExportRecord> &records, ExportMode mode)
{
    if (mode == ExportMode::Html)
        return utf16Export(htmlHeader(QLatin1String("Templates")), records, templateHtmlPiece, kHtmlFooter);
    const QString separator = exportSeparator();
    return utf16Export(textHeader(QLatin1String("[ Corvane - Templates]")), records,
                       [&](QString &piece, const TemplateExportRecord &record) {
                           piece += record.Message;
                           piece += QLatin1Char('\n');
                           piece += separator;
                           piece += QLatin1Char('\n');
                       });
}

QString corvane::htmlEscaped(const QString &text)
{
    QString out;
    appendHtml(out, text, false);
    return out;
}

QString corvane::htmlMessage(const QString &text)
{
    QString out;
    appendHtml(out, text, true);
    return out;
}

QString corvane::withExportExtension(const QString &path, const QString &extension)
{
    if (QFileInfo(path).suffix().toLower() == extension)
        return path;
    return path + QLatin1Char('.') + extension;
}
