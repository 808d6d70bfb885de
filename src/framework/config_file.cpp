/*
 * Reads and writes the settings file as a run of binary records, each a 32-byte header followed by
 * its value, closed by an end byte. encode and decode convert between those bytes and a
 * name-to-value map. The kKnown table filters what decode keeps and supplies the header widths
 * that encode gives numbers. read finds the file whatever the case of its name, caps its size and
 * decodes it. write encodes the values and replaces the file through QSaveFile, keeping the old
 * file's rights. Settings maps the struct's fields to and from the map, and ConfigReader loads the
 * map once, at construction, and answers lookups with the caller's fallbacks.
 */
#include "framework/config_file.h"

#include "platform/os/file_rights.h"
#include "platform/xbase/text.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

// Layout of one record: a 32-byte header, then the value.
//   0..9  name, upper case, NUL-padded      11  type letter | 0x80
//  16..17 text: length + 1 (LE16); number: width, decimals; logical: 1, 0
// Values: text bytes + NUL; number: 8-byte LE double; logical: one byte 1 or 0.
// The file ends with 0x1A.

namespace framework {

namespace {

// Every record starts with a header of this size, and decode stops once fewer bytes than this
// remain.
constexpr int kHeaderSize = 32;
constexpr int kNameLength = 10;
// encode writes no record for a text whose CP850 bytes are longer than this.
constexpr int kMaxText = 32766;
constexpr char kEndOfFile = 0x1A;
// A type byte is the letter with its high bit set; decode accepts only these five and stops at any
// other.
constexpr unsigned char kTextType = 'C' | 0x80;
constexpr unsigned char kNumberType = 'N' | 0x80;
constexpr unsigned char kDateType = 'D' | 0x80;
constexpr unsigned char kLogicalType = 'L' | 0x80;
// Never written; decode recognises it only so it can skip its 8 bytes.
constexpr unsigned char kDateTimeType = 'T' | 0x80;

// The spelling given to a new file; an existing file is found whatever the case of its name.
const QString kFileName = QStringLiteral("CONFIG.MEM");

// One setting the program knows. decode keeps only these names, and only with the matching type;
// encode takes a number's header width and decimals from here.
struct KnownSetting
{
    const char *name;
    xbase::ValueType type;
    int width;    // text width; number total width
    int decimals; // numbers
};

// The settings the program keeps in the file, in alphabetical order.
constexpr KnownSetting kKnown[] = {
    {"C_AUTMUR", xbase::ValueType::Logical, 1, 0}, {"C_CAP", xbase::ValueType::Text, 5, 0},
    {"C_CF", xbase::ValueType::Text, 16, 0},       {"C_CITTA", xbase::ValueType::Text, 30, 0},
    {"C_EMAIL", xbase::ValueType::Text, 50, 0},    {"C_FAX", xbase::ValueType::Text, 50, 0},
    {"C_LUNLIB", xbase::ValueType::Number, 10, 0}, {"C_MURSEL", xbase::ValueType::Logical, 1, 0},
    {"C_PIVA", xbase::ValueType::Text, 11, 0},     {"C_PROV", xbase::ValueType::Text, 4, 0},
    {"C_RAG1", xbase::ValueType::Text, 50, 0},     {"C_RAG2", xbase::ValueType::Text, 50, 0},
    {"C_RICBASE", xbase::ValueType::Number, 13, 2}, {"C_RITIMP", xbase::ValueType::Number, 10, 0},
    {"C_TEL", xbase::ValueType::Text, 50, 0},      {"C_VIA", xbase::ValueType::Text, 50, 0},
    {"C_VISRIC", xbase::ValueType::Logical, 1, 0}, {"C_WEB", xbase::ValueType::Text, 50, 0},
};

// The values a number setting may take: what the configuration dialog accepts.
bool inRange(const KnownSetting &setting, double number)
{
    // NaN and infinities are refused before any limit is checked. C_RITIMP takes 0 to 100
    // inclusive. C_RICBASE takes 0 up to but not including 100, so 99.99 passes and 100 does not.
    // C_LUNLIB takes whole numbers from 1 to 999999, so 70 passes and 70.5 does not. Any other
    // number takes any finite value.
    if (!std::isfinite(number))
        return false;
    const QLatin1String name(setting.name);
    if (name == QLatin1String("C_RITIMP"))
        return number >= 0 && number <= 100;
    if (name == QLatin1String("C_RICBASE"))
        return number >= 0 && number < 100;
    if (name == QLatin1String("C_LUNLIB"))
        return number >= 1 && number <= 999999 && number == std::floor(number);
    return true;
}

// A linear, case-sensitive search, so callers pass upper-case names; it returns nullptr for a name
// outside the 18.
const KnownSetting *known(const QString &name)
{
    for (const KnownSetting &setting : kKnown) {
        if (name == QLatin1String(setting.name))
            return &setting;
    }
    return nullptr;
}

// Written little-endian on any host: the bytes are reversed only on a big-endian machine.
void appendDouble(QByteArray &out, double value)
{
    unsigned char bytes[8];
    std::memcpy(bytes, &value, 8);
    static_assert(sizeof(double) == 8);
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + 8);
    out.append(reinterpret_cast<const char *>(bytes), 8);
}

// The reverse of appendDouble: the 8 bytes are read as little-endian.
double readDouble(const char *data)
{
    unsigned char bytes[8];
    std::memcpy(bytes, data, 8);
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes, bytes + 8);
    double value;
    std::memcpy(&value, bytes, 8);
    return value;
}

// The name is upper-cased, converted to Latin-1 and cut to 10 bytes. The rest of the header stays
// zero, so byte 10 is always NUL. The two size bytes go to offsets 16 and 17.
QByteArray header(const QString &name, unsigned char type, int sizeLow, int sizeHigh)
{
    QByteArray head(kHeaderSize, '\0');
    const QByteArray ascii = name.toUpper().toLatin1().left(kNameLength);
    std::memcpy(head.data(), ascii.constData(), size_t(ascii.size()));
    head[11] = char(type);
    head[16] = char(sizeLow);
    head[17] = char(sizeHigh);
    return head;
}

} // namespace

// Each name is upper-cased here as well, so lower-case keys are written in upper case.
QByteArray ConfigFile::encode(const Values &values)
{
    QByteArray out;
    for (const auto &[rawName, value] : values) { // std::map keeps the names in order
        const QString name = rawName.toUpper();
        switch (value.type()) {
        case xbase::ValueType::Text: {
            const QByteArray text = xbase::toCp850(value.text());
            // Too long: the value gets no record and is lost from the file.
            if (text.size() > kMaxText)
                break;
            // The stored size counts the closing NUL: 5 bytes give 6 (low 6, high 0), and 300
            // bytes give 301 (low 45, high 1).
            const int size = int(text.size()) + 1;
            out += header(name, kTextType, size & 0xFF, (size >> 8) & 0xFF);
            out += text;
            out += '\0';
            break;
        }
        case xbase::ValueType::Number: {
            const KnownSetting *setting = known(name);
            // A number with no known setting gets width 10 and no decimals.
            const int width = setting ? setting->width : 10;
            const int decimals = setting ? setting->decimals : 0;
            out += header(name, kNumberType, width, decimals);
            appendDouble(out, value.number());
            break;
        }
        case xbase::ValueType::Date:
            out += header(name, kDateType, 1, 0);
            // A date is stored as its Julian day number in the double; decode reads no dates back.
            appendDouble(out, value.date().julianDay());
            break;
        case xbase::ValueType::Logical:
            out += header(name, kLogicalType, 1, 0);
            out += char(value.logical() ? 1 : 0);
            break;
        // A nil value writes nothing, so its name is absent from the file.
        case xbase::ValueType::Nil:
            break;
        }
    }
    // The end byte is always appended, so an empty map encodes as that one byte.
    out += kEndOfFile;
    return out;
}

ConfigFile::Values ConfigFile::decode(const QByteArray &bytes, QString *problem)
{
    Values values;
    // Records the problem when the caller asked for it, and returns the values decoded up to this
    // point.
    auto fail = [&](const QString &what) {
        if (problem)
            *problem = what;
        return values;
    };
    // Empty bytes count as a problem, unlike a missing file, which read handles before calling
    // here.
    if (bytes.isEmpty())
        return fail(QStringLiteral("il file è vuoto"));
    qsizetype at = 0;
    // Runs while a full header remains and its first byte is not the end byte.
    while (at + kHeaderSize <= bytes.size() && bytes.at(at) != kEndOfFile) {
        const char *head = bytes.constData() + at;
        // The name is bounded to 10 bytes even when it fills them with no NUL.
        const QString name =
            QString::fromLatin1(head, qsizetype(strnlen(head, kNameLength))).toUpper();
        const auto type = static_cast<unsigned char>(head[11]);
        const int sizeLow = static_cast<unsigned char>(head[16]);
        const int sizeHigh = static_cast<unsigned char>(head[17]);
        at += kHeaderSize;

        qsizetype length = 0;
        // The value's length comes from the type alone, except for text, whose length is the
        // stored size with its NUL included.
        switch (type) {
        case kTextType:
            length = sizeLow | (sizeHigh << 8);
            break;
        case kNumberType:
        case kDateType:
        case kDateTimeType:
            length = 8;
            break;
        case kLogicalType:
            length = 1;
            break;
        default:
            return fail(QStringLiteral("la voce \"%1\" ha un tipo sconosciuto").arg(name));
        }
        // Checked before data is taken, so a record that claims more bytes than remain never reads
        // past the buffer.
        if (at + length > bytes.size())
            return fail(QStringLiteral("la voce \"%1\" è più corta di quanto dichiarato").arg(name));
        const char *data = bytes.constData() + at;
        at += length;

        // An unknown name is skipped only after at has moved past its value, so the next record is
        // still found. Its header must be well formed all the same.
        const KnownSetting *setting = known(name);
        if (!setting)
            continue;
        switch (type) {
        case kTextType:
            // A text stored under a setting of another type is ignored, and so is a zero size.
            // strnlen stops at the stored NUL, so the NUL is not kept.
            if (setting->type == xbase::ValueType::Text && length > 0) {
                const QByteArray text(data, qsizetype(strnlen(data, size_t(length))));
                values[name] = xbase::Value(xbase::fromCp850(text));
            }
            break;
        case kNumberType:
            if (setting->type == xbase::ValueType::Number) {
                const double number = readDouble(data);
                // Only the first out-of-range value is described, and only into a problem that is
                // still empty.
                if (!inRange(*setting, number)) {
                    // The default stays; the rest of the file is still read.
                    if (problem && problem->isEmpty())
                        *problem = QStringLiteral("la voce \"%1\" ha un valore fuori dai limiti")
                                       .arg(name);
                    break;
                }
                values[name] = xbase::Value(number);
            }
            break;
        case kLogicalType:
            if (setting->type == xbase::ValueType::Logical)
                values[name] = xbase::Value(data[0] != 0);
            break;
        default:
            break; // dates are not among the settings
        }
    }
    // A sound file ends with its end byte right after the last record.
    if (at >= bytes.size() || bytes.at(at) != kEndOfFile)
        return fail(QStringLiteral("il file è troncato"));
    // A file of just the end byte passes with no values: the loop never runs, because fewer than
    // 32 bytes remain, and at stays 0. Any byte after the end byte fails here.
    if (at + 1 != bytes.size())
        return fail(QStringLiteral("il file ha dati oltre la fine"));
    return values;
}

// Lists plain and hidden files and returns the first whose name equals CONFIG.MEM ignoring case,
// keeping the spelling found on disk.
QString ConfigFile::existingPath(const QString &folder)
{
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entry : entries) {
        if (entry.compare(kFileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return QString();
}

ConfigFile::Values ConfigFile::read(const QString &folder, QString *problem)
{
    const QString path = existingPath(folder);
    // A missing file is not a problem, and problem is left as it was.
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (problem)
            *problem = QStringLiteral("%1: %2").arg(path, file.errorString());
        return {};
    }
    // A settings file is small; a huge one is not ours.
    constexpr qint64 kLargest = 1 << 20;
    // The cap is 1 << 20 bytes, which is 1 MiB.
    if (file.size() > kLargest) {
        if (problem)
            *problem = QStringLiteral("il file è troppo grande");
        return {};
    }
    // Reads no more than the cap, even if the file grew after the size check.
    const QByteArray bytes = file.read(kLargest);
    return decode(bytes, problem);
}

bool ConfigFile::write(const QString &folder, const Values &values, QString *error)
{
    QString path = existingPath(folder);
    // An existing file keeps its spelling; otherwise a new file is created as CONFIG.MEM.
    if (path.isEmpty())
        path = QDir(folder).filePath(kFileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray bytes = encode(values);
    // The new file takes the old one's group too, not only its mode: a folder shared by a group.
    if (!os::keepRightsOf(path, file.handle())) {
        // The message comes from errno as keepRightsOf left it. cancelWriting drops the temporary
        // file, so the old file stays as it was.
        if (error)
            *error =
                QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        file.cancelWriting();
        return false;
    }
    // After a short write or a failed commit the old file is still in place, and the uncommitted
    // temporary file is discarded.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// A lookup overwrites a default only when the name is present. decode stores each name only with
// its known type.
Settings Settings::fromValues(const ConfigFile::Values &values)
{
    Settings s;
    auto text = [&](const char *name, QString &into) {
        auto it = values.find(QLatin1String(name));
        if (it != values.end())
            into = it->second.text();
    };
    auto number = [&](const char *name, double &into) {
        auto it = values.find(QLatin1String(name));
        if (it != values.end())
            into = it->second.number();
    };
    auto logical = [&](const char *name, bool &into) {
        auto it = values.find(QLatin1String(name));
        if (it != values.end())
            into = it->second.logical();
    };
    text("C_RAG1", s.rag1);
    text("C_RAG2", s.rag2);
    text("C_VIA", s.via);
    text("C_CITTA", s.citta);
    text("C_PROV", s.prov);
    text("C_CAP", s.cap);
    text("C_PIVA", s.piva);
    text("C_CF", s.cf);
    text("C_TEL", s.tel);
    text("C_FAX", s.fax);
    text("C_EMAIL", s.email);
    text("C_WEB", s.web);
    number("C_RITIMP", s.ritimp);
    number("C_RICBASE", s.ricbase);
    number("C_LUNLIB", s.lunlib);
    logical("C_MURSEL", s.mursel);
    logical("C_VISRIC", s.visric);
    logical("C_AUTMUR", s.autmur);
    return s;
}

ConfigFile::Values Settings::toValues() const
{
    // Texts are kept at their field widths, as the dialog's edit buffers hold them.
    auto text = [](const QString &value, const char *name) {
        // known() finds every name used below, since all of them are in kKnown. Each text is
        // padded to its width, so C_CAP "123" is stored as "123" followed by two spaces.
        return xbase::Value(xbase::padRight(value, known(QLatin1String(name))->width));
    };
    return {
        {"C_RAG1", text(rag1, "C_RAG1")},     {"C_RAG2", text(rag2, "C_RAG2")},
        {"C_VIA", text(via, "C_VIA")},        {"C_CITTA", text(citta, "C_CITTA")},
        {"C_PROV", text(prov, "C_PROV")},     {"C_CAP", text(cap, "C_CAP")},
        {"C_PIVA", text(piva, "C_PIVA")},     {"C_CF", text(cf, "C_CF")},
        {"C_TEL", text(tel, "C_TEL")},        {"C_FAX", text(fax, "C_FAX")},
        {"C_EMAIL", text(email, "C_EMAIL")},  {"C_WEB", text(web, "C_WEB")},
        {"C_RITIMP", xbase::Value(ritimp)},   {"C_RICBASE", xbase::Value(ricbase)},
        {"C_LUNLIB", xbase::Value(lunlib)},   {"C_MURSEL", xbase::Value(mursel)},
        {"C_VISRIC", xbase::Value(visric)},   {"C_AUTMUR", xbase::Value(autmur)},
    };
}

// The checks run in this order and the first failure is returned: ritimp 120 with lunlib 0 reports
// only the ritimp message.
QString Settings::optionsProblem() const
{
    if (ritimp < 0 || ritimp > 100)
        return QStringLiteral("La ritenuta d'acconto deve essere tra 0 e 100 %");
    if (ricbase < 0 || ricbase >= 100)
        return QStringLiteral("Il ricarico deve essere almeno 0 e minore di 100 %");
    if (lunlib < 1)
        return QStringLiteral("La lunghezza della descrizione libera deve essere almeno 1");
    return QString();
}

ConfigReader::ConfigReader(const QString &folder)
{
    // In the body: the reading fills m_problem, which must exist by then.
    m_values = ConfigFile::read(folder, &m_problem);
}

// Names are upper-cased before the lookup, so any case finds the setting. A name that is absent
// gives fallback, as every name does when the file was missing or damaged before that record.
QString ConfigReader::text(const QString &name, const QString &fallback) const
{
    auto it = m_values.find(name.toUpper());
    return it != m_values.end() ? it->second.text() : fallback;
}

double ConfigReader::number(const QString &name, double fallback) const
{
    auto it = m_values.find(name.toUpper());
    return it != m_values.end() ? it->second.number() : fallback;
}

bool ConfigReader::logical(const QString &name, bool fallback) const
{
    auto it = m_values.find(name.toUpper());
    return it != m_values.end() ? it->second.logical() : fallback;
}

} // namespace framework
