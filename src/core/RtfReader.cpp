#include "core/RtfReader.h"

#include <QByteArrayView>
#include <QList>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Code page 1252 where it differs from Latin-1; used when no decoder knows it.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QString decodeCp1252(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        text.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return text;
}

std::optional<QStringDecoder> decoderFor(int codePage)
{
    if (codePage == 1252)
        return std::nullopt;
    QList<QByteArray> names;
    switch (codePage) {
    case 65001: names << "UTF-8"; break;
    case 10000: names << "macintosh" << "x-mac-roman"; break;
    case 932: names << "Shift_JIS"; break;
    case 936: names << "GBK"; break;
    case 949: names << "windows-949" << "EUC-KR"; break;
    case 950: names << "Big5"; break;
    default: break;
    }
    const QByteArray number = QByteArray::number(codePage);
    names << "windows-" + number << "cp" + number << "IBM" + number;
    for (const QByteArray &name : names) {
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder;
    }
    return std::nullopt;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Groups whose text is not part of the document body.
bool isSkippedDestination(QByteArrayView word)
{
    static constexpr const char *kWords[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr",
        "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "listtable", "listoverridetable",
        "revtbl", "rsidtbl", "xmlnstbl", "filetbl", "generator", "themedata", "colorschememapping",
        "latentstyles", "datastore", "fldinst", "listtext", "pntext", "pgdsctbl", "expandedcolortbl",
        "nonshppict", "shppict", "bkmkstart", "bkmkend", "template", "operator", "author", "title",
    };
    return std::any_of(std::begin(kWords), std::end(kWords), [&](const char *w) { return word == w; });
}

// Control words that stand for a character of their own.
const char16_t *textOfWord(QByteArrayView word)
{
    struct WordText
    {
        const char *word;
        char16_t unit;
    };
    static constexpr WordText kTable[] = {
        {"par", u'\n'},      {"line", u'\n'},      {"row", u'\n'},        {"sect", u'\n'},
        {"page", u'\n'},     {"tab", u'\t'},       {"cell", u'\t'},       {"emdash", 0x2014},
        {"endash", 0x2013}, {"bullet", 0x2022},  {"lquote", 0x2018},   {"rquote", 0x2019},
        {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", u' '}, {"enspace", u' '},
        {"qmspace", u' '},
    };
    for (const WordText &entry : kTable) {
        if (word == entry.word)
            return &entry.unit;
    }
    return nullptr;
}

class RtfParser
{
public:
    // start: just past the brace that opens the document.
    RtfParser(const QByteArray &rtf, qsizetype start) : m_in(rtf), m_pos(start) {}

    QString run()
    {
        while (m_pos < m_in.size()) {
            const char c = m_in.at(m_pos++);
            switch (c) {
            case '{':
                flushPendingFallback();
                m_stack.append(m_state);
                break;
            case '}':
                flushPendingFallback();
                if (m_stack.isEmpty())
                    return finish();  // the document's closing brace
                m_state = m_stack.takeLast();
                break;
            case '\\':
                readControl();
                break;
            case '\r':
            case '\n':
                break;  // raw line ends carry no meaning in RTF
            default:
                byte(c);
                break;
            }
        }
        return finish();
    }

private:
    struct State
    {
        int ucSkip = 1;
        bool skipped = false;
    };

    QString finish()
    {
        flushBytes();
        return m_out;
    }

    void flushPendingFallback() { m_fallbackLeft = 0; }

    // One character of the fallback text that follows a \uN is dropped.
    bool eatFallback()
    {
        if (m_fallbackLeft <= 0)
            return false;
        --m_fallbackLeft;
        return true;
    }

    void byte(char c)
    {
        if (eatFallback() || m_state.skipped)
            return;
        m_bytes.append(c);
    }

    void text(const QString &s)
    {
        if (m_state.skipped)
            return;
        flushBytes();
        m_out += s;
    }

    // Bytes are decoded in runs, so a code page's two-byte characters stay whole.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        if (!m_decoderChosen) {
            m_decoder = decoderFor(m_codePage);
            m_decoderChosen = true;
        }
        if (m_decoder) {
            m_out += m_decoder->decode(m_bytes);
        } else {
            m_out += decodeCp1252(m_bytes);
        }
        m_bytes.clear();
    }

    void readControl()
    {
        if (m_pos >= m_in.size())
            return;
        const char c = m_in.at(m_pos);
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in.at(m_pos)) && m_pos - start < 32)
            ++m_pos;
        const QByteArrayView word(m_in.constData() + start, m_pos - start);
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (m_pos < m_in.size() && m_in.at(m_pos) == '-' && m_pos + 1 < m_in.size() && isDigit(m_in.at(m_pos + 1))) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_in.size() && isDigit(m_in.at(m_pos))) {
            hasParam = true;
            if (param < 100000000)
                param = param * 10 + (m_in.at(m_pos) - '0');
            ++m_pos;
        }
        if (m_pos < m_in.size() && m_in.at(m_pos) == ' ')
            ++m_pos;  // the delimiter belongs to the control word
        controlWord(word, hasParam, int(negative ? -param : param));
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            byte(c);
            return;
        case '\'': {
            const int hi = m_pos < m_in.size() ? hexValue(m_in.at(m_pos)) : -1;
            if (hi < 0)
                return;
            ++m_pos;
            const int lo = m_pos < m_in.size() ? hexValue(m_in.at(m_pos)) : -1;
            if (lo < 0)
                return;  // a broken escape stands for nothing
            ++m_pos;
            byte(char(hi * 16 + lo));
            return;
        }
        case '*':
            m_state.skipped = true;
            return;
        case '\r':
        case '\n':
            if (!eatFallback())
                text(QStringLiteral("\n"));
            return;
        case '~':
            if (!eatFallback())
                text(QString(QChar(0x00A0)));
            return;
        case '_':
            if (!eatFallback())
                text(QStringLiteral("-"));
            return;
        default:
            eatFallback();  // \- optional hyphen, \| and \: formula marks: no text
            return;
        }
    }

    void controlWord(QByteArrayView word, bool hasParam, int param)
    {
        if (word == "bin") {
            // Raw binary data of the given length follows; it is never text.
            if (hasParam && param > 0)
                m_pos = std::min<qsizetype>(m_in.size(), m_pos + param);
            return;
        }
        if (isSkippedDestination(word)) {
            m_state.skipped = true;
            return;
        }
        if (word == "uc") {
            m_state.ucSkip = hasParam ? std::max(0, param) : 1;
            return;
        }
        if (word == "u") {
            if (!hasParam || eatFallback())
                return;
            const int unit = param < 0 ? param + 65536 : param;
            if (unit >= 0 && unit <= 0xFFFF)
                text(QString(QChar(char16_t(unit))));
            m_fallbackLeft = m_state.skipped ? 0 : m_state.ucSkip;
            return;
        }
        if (word == "ansicpg") {
            if (hasParam && param > 0)
                setCodePage(param);
            return;
        }
        if (word == "ansi") {
            setCodePage(1252);
            return;
        }
        if (word == "mac") {
            setCodePage(10000);
            return;
        }
        if (word == "pc") {
            setCodePage(437);
            return;
        }
        if (word == "pca") {
            setCodePage(850);
            return;
        }
        if (eatFallback())
            return;
        if (const char16_t *unit = textOfWord(word))
            text(QString(QChar(*unit)));
    }

    void setCodePage(int codePage)
    {
        flushBytes();
        m_codePage = codePage;
        m_decoderChosen = false;
    }

    const QByteArray &m_in;
    qsizetype m_pos;
    State m_state;
    QList<State> m_stack;
    int m_fallbackLeft = 0;
    int m_codePage = 1252;
    bool m_decoderChosen = false;
    std::optional<QStringDecoder> m_decoder;
    QByteArray m_bytes;
    QString m_out;
};

} // namespace

QString corvane::rtfToPlainText(const QByteArray &rtf)
{
    // Not RTF at all: no text, as a converter that refuses the document gives.
    if (!rtf.startsWith("{\\rtf"))
        return QString();
    RtfParser parser(rtf, 1);
    return parser.run();
}
