/*
 * Writes a BIFF2 worksheet file. The process-wide font and format registries are filled first
 * through XLSFONT and XLSFORMAT. Constructing a TFileXLS writes the prologue, which copies the
 * registries, so a font or format registered after construction is not in that file. Cell methods
 * pass through coords, which builds the address and attribute bytes, and through record, which
 * frames and writes each record. Breaks are gathered in sets and written only by End, which also
 * writes protection and end of file, closes the file, and can hand it to the opener.
 */
#include "printing/xlsfile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryFile>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <functional>

// BIFF2 layout: a bare stream of records, each id (u16 LE), data length (u16 LE), data.
// Cells start with row (u16), column (u16) and three attribute bytes:
//   0: 0x80 hidden | 0x40 locked;  1: font << 6 | format (6 bits);  2: 0x80 shaded | borders |
//   align

namespace printing {

namespace {

// One registered font, compared field by field so that XLSFONT returns the same number for a
// repeated request.
struct XlsFont
{
    int height; // twentieths of a point
    bool bold, italic, underline, strikeout;
    QString face;
};

// Function-local statics are created on first use and shared by every TFileXLS in the process
// until resetXlsRegistries clears them.
QList<XlsFont> &fontRegistry()
{
    static QList<XlsFont> fonts;
    return fonts;
}

QStringList &formatRegistry()
{
    static QStringList formats;
    return formats;
}

// Replaceable through TFileXLS::setOpener. The default starts xdg-open detached and returns
// whether that process could be started.
std::function<bool(const QString &)> &opener()
{
    static std::function<bool(const QString &)> open = [](const QString &file) {
        return QProcess::startDetached(QStringLiteral("xdg-open"), {file});
    };
    return open;
}

// The cast to quint16 keeps only the low 16 bits, so the value wraps modulo 65536.
void put16(QByteArray &b, int v)
{
    char c[2];
    qToLittleEndian<quint16>(quint16(v), c);
    b.append(c, 2);
}

// memcpy copies the IEEE bit pattern of the double, which is then written little-endian as 8
// bytes.
void putDouble(QByteArray &b, double v)
{
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char c[8];
    qToLittleEndian<quint64>(bits, c);
    b.append(c, 8);
}

// The file's texts, in the code page its CODEPAGE record names.
QByteArray toCp1252(const QString &text)
{
    QByteArray out;
    // Characters in 0x00–0x7F and 0xA0–0xFF keep their code as one byte, and the euro sign becomes
    // 0x80. Every other character, including U+0080–U+009F, becomes '?', so each character gives
    // exactly one byte.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            out += char(u);
        else if (u == 0x20AC)
            out += char(0x80);
        else
            out += '?';
    }
    return out;
}

QByteArray shortString(const QByteArray &bytes)
{
    // A length byte: longer texts are cut at 255 bytes.
    const QByteArray cut = bytes.left(255);
    // The result is one count byte followed by the text, so a 300-byte text is written as 255
    // followed by its first 255 bytes.
    return char(cut.size()) + cut;
}

} // namespace

// Font number 1 is the first registered font; font 0 in XlsAttributes is the fixed Arial written
// ahead of the registry.
int XLSFONT(const QString &face, int size, bool bold, bool italic, bool underline, bool strikeout)
{
    QList<XlsFont> &fonts = fontRegistry();
    for (int i = 0; i < fonts.size(); ++i) {
        const XlsFont &f = fonts[i];
        if (f.height == size * 20 && f.bold == bold && f.italic == italic &&
            f.underline == underline && f.strikeout == strikeout && f.face == face)
            return i + 1;
    }
    // Sizes are stored in twentieths of a point, so the default size 10 becomes height 200.
    fonts.append({size * 20, bold, italic, underline, strikeout, face});
    return int(fonts.size());
}

// Returns the 1-based position of an existing entry, or appends the format and returns the new
// count, so equal formats share one number.
int XLSFORMAT(const QString &format)
{
    QStringList &formats = formatRegistry();
    const qsizetype at = formats.indexOf(format);
    if (at >= 0)
        return int(at) + 1;
    formats.append(format);
    return int(formats.size());
}

// Values that pass are written as the 16-bit INTEGER record. Fractions, negatives and values above
// 65535 fail and are written as an 8-byte double.
bool LINTEGER(double value)
{
    return value == std::floor(value) && value >= 0 && value <= 65535;
}

void resetXlsRegistries()
{
    fontRegistry().clear();
    formatRegistry().clear();
}

// Day numbers are counted relative to the Julian day of 1 January 1900, which itself gives 2
// (2415021 − 2415021 + 2).
int xlsSerialDay(const xbase::Date &date)
{
    // Julian day of 1 January 1900 is 2415021.
    return date.julianDay() - 2415021 + 2;
}

TFileXLS::Opener TFileXLS::setOpener(Opener open)
{
    // Returns the previous opener so that a caller can put it back.
    return std::exchange(opener(), std::move(open));
}

TFileXLS::TFileXLS(const QString &cName, bool autoCalc, int iterations, bool lProtect,
                   bool lAutoexec, QWidget *oWnd)
    : m_name(cName), m_window(oWnd), m_protect(lProtect), m_autoexec(lAutoexec)
{
    // With no name given, a temporary file in the system temp folder is created and kept after the
    // QTemporaryFile goes out of scope. If it cannot be created, the name stays empty, the open
    // below fails and ok() is false.
    if (m_name.isEmpty()) {
        QTemporaryFile temp(QDir::temp().filePath(QStringLiteral("XXXXXX.xls")));
        temp.setAutoRemove(false);
        if (temp.open())
            m_name = temp.fileName();
    }
    m_file.setFileName(m_name);
    // Truncate empties an existing file of that name. If opening fails, record skips every later
    // write.
    m_ok = m_file.open(QIODevice::WriteOnly | QIODevice::Truncate);

    QByteArray d;
    put16(d, 0x0005);
    put16(d, 0x0010);
    record(0x0009, d); // BOF
    // Texts are Windows-1252; without this record readers guess (xlrd assumes ASCII).
    d.clear(), put16(d, 1252), record(0x0042, d);                             // CODEPAGE
    d.clear(), put16(d, autoCalc ? 1 : 0), record(0x000D, d);                 // CALCMODE
    // A zero iteration count still writes a count of 1, while the ITERATION flag below is on only
    // for a non-zero count.
    d.clear(), put16(d, iterations == 0 ? 1 : iterations), record(0x000C, d); // CALCCOUNT
    d.clear(), put16(d, 1), record(0x000F, d);                                // REFMODE
    d.clear(), put16(d, iterations != 0 ? 1 : 0), record(0x0011, d);          // ITERATION
    d.clear(), putDouble(d, 0.001), record(0x0010, d);                        // DELTA
    d.clear(), put16(d, 1), record(0x000E, d);                                // PRECISION
    d.clear(), put16(d, 0), record(0x0022, d);                                // 1904
    d.clear(), put16(d, 0x80FF), record(0x0025, d);                           // DEFAULTROWHEIGHT

    // Font 0 is always the fixed Arial at height 200 with no style bits, whatever the registry
    // holds.
    QByteArray arial;
    put16(arial, 200);
    put16(arial, 0);
    arial += shortString("Arial");
    record(0x0031, arial);
    const QList<XlsFont> &fonts = fontRegistry();
    // Exactly three more fonts follow: the first three registered ones, padded with copies of
    // Arial when fewer are registered. This matches coords, which clamps a cell's font to 0..3, so
    // registry fonts after the third are never referenced.
    for (int i = 0; i < 3; ++i) {
        if (i >= fonts.size()) {
            record(0x0031, arial);
            continue;
        }
        const XlsFont &f = fonts[i];
        d.clear();
        put16(d, f.height);
        d += char((f.bold ? 1 : 0) | (f.italic ? 2 : 0) | (f.underline ? 4 : 0) |
                  (f.strikeout ? 8 : 0));
        d += char(0);
        d += shortString(toCp1252(f.face));
        record(0x0031, d);
    }
    d.clear(), put16(d, 0), record(0x0040, d); // BACKUP
    d.clear(), put16(d, 1), record(0x001F, d); // FORMATCOUNT
    // Format 0 is "General" and the registered formats follow in registry order, so XLSFORMAT's
    // 1-based number is the cell's format index.
    record(0x001E, shortString("General"));
    for (const QString &format : std::as_const(formatRegistry()))
        record(0x001E, shortString(toCp1252(format)));
}

TFileXLS::~TFileXLS()
{
    if (m_file.isOpen())
        m_file.close();
}

// Each record is its id and data length, both as u16, followed by the data. When the file is not
// open, nothing is written.
void TFileXLS::record(quint16 id, const QByteArray &data)
{
    if (!m_file.isOpen())
        return;
    QByteArray r;
    put16(r, id);
    put16(r, int(data.size()));
    r += data;
    // A short or failed write marks the file as failed, and End then returns false.
    if (m_file.write(r) != r.size())
        m_ok = false;
}

// Rows and columns are 1-based here and written 0-based, so row 1, column 1 is stored as 0, 0.
QByteArray TFileXLS::coords(int row, int col, const XlsAttributes &a) const
{
    Q_ASSERT(row >= 1 && col >= 1);
    QByteArray d;
    put16(d, row - 1);
    put16(d, col - 1);
    d += char((a.hidden ? 128 : 0) | (a.locked ? 64 : 0));
    const int font = std::clamp(a.font, 0, 3);
    // A font below 0 becomes 0 and one above 3 becomes 3, while a format outside 0..63 becomes 0
    // ("General"). For example, font 2 with format 5 gives the second attribute byte (2 << 6) | 5
    // = 133.
    const int format = a.format >= 0 && a.format <= 63 ? a.format : 0;
    d += char((font << 6) | format);
    d += char((a.shaded ? 128 : 0) | a.border | a.align);
    return d;
}

// first and last are 1-based columns, and last 0 means first alone. The width is written in 1/256
// units after adding 0.72, so the default 10.71 gives lround(11.43 × 256) = 2926. A hidden column
// gets width 0.
void TFileXLS::_Col(int first, int last, double width, bool hidden)
{
    QByteArray d;
    d += char(first - 1);
    d += char((last == 0 ? first : last) - 1);
    put16(d, hidden ? 0 : int(std::lround((width + 0.72) * 256)));
    record(0x0024, d);
}

void TFileXLS::Blank(int row, int col, const XlsAttributes &a)
{
    record(0x0001, coords(row, col, a));
}

void TFileXLS::Number(int row, int col, double value, const XlsAttributes &a)
{
    QByteArray d = coords(row, col, a);
    // 42 is written as an INTEGER record, while 42.5, −1 and 70000 are written as NUMBER records.
    if (LINTEGER(value)) {
        put16(d, int(value));
        record(0x0002, d);
    } else {
        putDouble(d, value);
        record(0x0003, d);
    }
}

void TFileXLS::String(int row, int col, const QString &text, const XlsAttributes &a)
{
    // The text is converted to the file's single-byte code page before the 255-byte cut, so at
    // most 255 characters survive.
    record(0x0004, coords(row, col, a) + shortString(toCp1252(text)));
}

void TFileXLS::_Date(int row, int col, const xbase::Date &date, const XlsAttributes &a)
{
    // An empty date is a blank cell; a serial beyond 65535 goes as a NUMBER.
    if (date.isEmpty())
        Blank(row, col, a);
    else
        Number(row, col, xlsSerialDay(date), a);
}

void TFileXLS::Boolean(int row, int col, bool value, const XlsAttributes &a)
{
    QByteArray d = coords(row, col, a);
    // The value byte is followed by a 0 flag byte, which marks the cell as a logical value rather
    // than an error code.
    d += char(value ? 1 : 0);
    d += char(0);
    record(0x0005, d);
}

void TFileXLS::Say(int row, int col, const xbase::Value &value, const XlsAttributes &a)
{
    switch (value.type()) {
    case xbase::ValueType::Number:
        Number(row, col, value.number(), a);
        break;
    case xbase::ValueType::Text:
        String(row, col, value.text(), a);
        break;
    case xbase::ValueType::Date:
        _Date(row, col, value.date(), a);
        break;
    case xbase::ValueType::Logical:
        Boolean(row, col, value.logical(), a);
        break;
    case xbase::ValueType::Nil:
        Blank(row, col, a);
        break;
    }
}

void TFileXLS::AddBreak(const QList<int> &numbers, const QString &kind)
{
    // The kind must match exactly, so "horizontal" in lower case is ignored like any other kind.
    std::set<int> *breaks = kind == QStringLiteral("HORIZONTAL") ? &m_hBreaks
                            : kind == QStringLiteral("VERTICAL") ? &m_vBreaks
                                                                 : nullptr;
    if (!breaks)
        return;
    // The set drops duplicates and keeps the breaks sorted. AddBreak({40, 20, 40}) stores {20,
    // 40}, and End writes them as 19 and 39.
    breaks->insert(numbers.begin(), numbers.end());
}

void TFileXLS::SetDisplay(int top, int left, int bottom, int right, bool hidden, bool formulas,
                          bool gridlines, bool headers, bool noZeros)
{
    QByteArray w1;
    // Positions and extents are multiplied by 20. The defaults give a width of (300 − 0 + 1) × 20
    // = 6020 and a height of (200 − 0 + 1) × 20 = 4020.
    put16(w1, left * 20);
    put16(w1, top * 20);
    put16(w1, (right - left + 1) * 20);
    put16(w1, (bottom - top + 1) * 20);
    w1 += char(hidden ? 1 : 0);
    record(0x003D, w1);
    QByteArray w2;
    w2 += char(formulas ? 1 : 0);
    w2 += char(gridlines ? 1 : 0);
    w2 += char(headers ? 1 : 0);
    w2 += char(0);
    // The flag is inverted: noZeros writes 0, and the default false writes 1, which shows zero
    // values.
    w2 += char(noZeros ? 0 : 1);
    put16(w2, 0);
    put16(w2, 0);
    w2 += char(1);
    w2.append(4, char(0));
    record(0x003E, w2);
}

bool TFileXLS::End()
{
    QByteArray d;
    // The break records are written even when they are empty, each as a count followed by the
    // 0-based rows or columns.
    put16(d, int(m_hBreaks.size()));
    for (int row : m_hBreaks)
        put16(d, row - 1);
    record(0x001B, d);
    d.clear();
    put16(d, int(m_vBreaks.size()));
    for (int col : m_vBreaks)
        put16(d, col - 1);
    record(0x001A, d);
    d.clear();
    put16(d, m_protect ? 1 : 0);
    record(0x0012, d);
    record(0x000A, {});
    // If End is never called, the destructor closes the file without the break, protection and
    // end-of-file records.
    if (m_file.isOpen()) {
        if (!m_file.flush())
            m_ok = false;
        m_file.close();
    }
    // The absolute path is used because the name may be relative to the current folder, as the
    // names from xlsFileName are. The file is opened only when every write succeeded and lAutoexec
    // was given.
    if (m_ok && m_autoexec)
        opener()(QFileInfo(m_name).absoluteFilePath());
    return m_ok;
}

} // namespace printing
