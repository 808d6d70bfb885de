/*
 * Keeps a table's compound index: it compiles each tag's key and FOR expressions against the
 * record layout, derives each record's key, walks the tag trees with a cached cursor per tag, and
 * adds or removes entries. Shared use is coordinated through one lock byte of the index file,
 * shared while reading and exclusive while updating, and through a save mark in the header that is
 * set before the first change and cleared by settle(). Readers may instead begin from the mapped
 * header when its change counter still equals the one last read under the lock; the held files
 * then call beforeRead() at the first real I/O. With exclusive use, inserts are gathered per tag
 * and merged into the tree before the next walk or removal.
 */
#include "platform/table/table_index.h"

#include "platform/table/cdx_file.h"
#include "platform/table/cdx_format.h"
#include "platform/table/cdx_tree.h"
#include "platform/table/dbf_field.h"
#include "platform/table/table_error.h"
#include "platform/xbase/text.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cassert>
#include <cstring>

#include <algorithm>

namespace table {

static KeyType keyTypeOf(xbase::ValueType type)
{
    // Nil has no key type and gives Unknown, the same as a type outside the switch.
    switch (type) {
    case xbase::ValueType::Text:
        return KeyType::Character;
    case xbase::ValueType::Number:
        return KeyType::Numeric;
    case xbase::ValueType::Date:
        return KeyType::Date;
    case xbase::ValueType::Logical:
        return KeyType::Logical;
    case xbase::ValueType::Nil:
        break;
    }
    return KeyType::Unknown;
}

static std::optional<IndexEntry> entryOf(const CdxTree::Cursor &cursor)
{
    // A cursor past either end of the tree gives no entry.
    if (!cursor.isValid())
        return std::nullopt;
    return cursor.entry();
}

TableIndex::TableIndex() = default;

void TableIndex::setLayout(const std::vector<DbfField> *fields)
{
    // Only the pointer is kept, so the vector must outlive this object's use of it or be replaced
    // by a later call.
    m_layout = fields;
    // The collation weight of every byte in the table's code page.
    const CodePage page = fields && !fields->empty() ? fields->front().codePage() : CodePage::Cp850;
    for (int b = 0; b < 256; ++b) {
        const QByteArray weight = xbase::collationKey(decodeText(QByteArray(1, char(b)), page));
        // A byte whose character has no collation weight keeps its own value. rawKey() uses this
        // table to weight text bytes without decoding them.
        m_weights[b] = weight.isEmpty() ? char(b) : weight[0];
    }
    // Every tag's fast paths depend on the layout, so they are worked out again whenever it
    // changes.
    for (TagInfo &tag : m_tags)
        findPlainField(tag);
}

// Splits a key text into its "-"-joined parts; false when a part is not a field, DTOS(field)
// or Str(field[, width]) of a suitable field.
static bool parseParts(const QString &text, const std::vector<DbfField> &fields,
                       std::vector<TagInfo::Part> &parts)
{
    parts.clear();
    // "CODICE-DTOS(DATA)" gives two pieces, a Text part as wide as CODICE and a DateText part 8
    // wide. An empty piece, as in "A--B", matches no pattern and fails the whole text.
    const QStringList pieces = text.split(QLatin1Char('-'));
    static const QRegularExpression plain(QStringLiteral("^\\s*(\\w+)\\s*$"));
    static const QRegularExpression dtos(QStringLiteral("^\\s*DTOS\\s*\\(\\s*(\\w+)\\s*\\)\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression str(
        QStringLiteral("^\\s*STR\\s*\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*)?\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto fieldOf = [&](const QString &name) -> const DbfField * {
        for (const DbfField &field : fields) {
            if (name.compare(field.name(), Qt::CaseInsensitive) == 0)
                return &field;
        }
        return nullptr;
    };
    for (const QString &piece : pieces) {
        QRegularExpressionMatch match;
        TagInfo::Part part{TagInfo::Part::Text, 0, 0};
        const DbfField *field = nullptr;
        if ((match = dtos.match(piece)).hasMatch()) {
            field = fieldOf(match.captured(1));
            // Only an 8-byte date field gives the 8 digits DTOS() makes.
            if (!field || field->type() != 'D' || field->length() != 8)
                return false;
            part = {TagInfo::Part::DateText, 0, 8};
        } else if ((match = str.match(piece)).hasMatch()) {
            field = fieldOf(match.captured(1));
            // Only an integer numeric field has stored text that Str() reproduces.
            if (!field || field->type() != 'N' || field->decimals() != 0)
                return false;
            // An explicit width below the field's length would cut digits, so it is refused, as is
            // one above 240.
            const int width =
                match.captured(2).isEmpty() ? field->length() : match.captured(2).toInt();
            if (width < field->length() || width > 240)
                return false;
            part = {TagInfo::Part::NumberText, 0, width};
        } else if ((match = plain.match(piece)).hasMatch()) {
            field = fieldOf(match.captured(1));
            if (!field || field->type() != 'C')
                return false;
            part = {TagInfo::Part::Text, 0, field->length()};
        } else {
            return false;
        }
        // The field's index is its position in the layout vector, found from the pointer fieldOf()
        // returned.
        part.field = int(field - fields.data());
        parts.push_back(part);
    }
    // Splitting always yields at least one piece, so an empty result cannot reach here; the test
    // only guards the rule that a key has parts.
    return !parts.empty();
}

void TableIndex::findPlainField(TagInfo &tag) const
{
    tag.plainField = -1;
    tag.parts.clear();
    if (!m_layout)
        return;
    // Only character keys are built from parts; any other key type leaves parts empty.
    if (tag.keyType == KeyType::Character && !parseParts(tag.keyText, *m_layout, tag.parts))
        tag.parts.clear();
    if (!tag.parts.empty()) {
        int width = 0;
        for (const TagInfo::Part &part : tag.parts)
            width += part.width;
        // The parts must add up to exactly the width the evaluator gives. Otherwise the raw build
        // would make different keys, and the evaluator is used instead.
        if (width != tag.key.width())
            tag.parts.clear(); // not what the evaluator makes of it: leave it to the evaluator
    }
    const QString name = tag.keyText.trimmed();
    for (size_t i = 0; i < m_layout->size(); ++i) {
        const DbfField &field = (*m_layout)[i];
        if (name.compare(field.name(), Qt::CaseInsensitive) != 0)
            continue;
        // A bare field name uses the stored bytes only when a numeric field meets a numeric key or
        // a date field meets a date key. A character field of that name stops the search with no
        // plain field.
        const bool suits = (field.type() == 'N' && tag.keyType == KeyType::Numeric) ||
                           (field.type() == 'D' && tag.keyType == KeyType::Date);
        if (suits)
            tag.plainField = int(i);
        return;
    }
}
TableIndex::~TableIndex() = default;

const QString &TableIndex::path() const
{
    // The reference must stay valid after return, so the empty path is a static.
    static const QString none;
    return m_cdx ? m_cdx->path() : none;
}

bool TableIndex::open(const QString &path, const xbase::ExpressionFields &fields, bool exclusive)
{
    if (!QFileInfo::exists(path))
        return false;
    auto cdx = std::make_unique<CdxFile>();
    if (!cdx->open(path))
        return false;
    m_cdx = std::move(cdx);
    m_exclusive = exclusive;
    // Only a shared index is mapped. The header stays null on network shares, and then every read
    // goes through beginRead().
    if (!exclusive)
        m_header = m_cdx->file().mapStart(cdx::kPageSize);
    loadTags(fields);
    return true;
}

void TableIndex::create(const QString &path, bool exclusive)
{
    m_cdx = std::make_unique<CdxFile>();
    m_cdx->create(path);
    m_exclusive = exclusive;
    m_tags.clear();
    m_gathered.clear();
    m_sizes.clear();
}

void TableIndex::loadTags(const xbase::ExpressionFields &fields)
{
    m_tags.clear();
    for (int i = 0; i < m_cdx->tagCount(); ++i) {
        const CdxTagInfo &info = m_cdx->tag(i);
        // Another program's descending or unique tag cannot be kept by this engine: walking or
        // writing it as an ordinary tag would give wrong answers.
        if (info.descending || (info.options & cdx::kOptionUnique))
            throw indexFault(m_cdx->path(),
                             QStringLiteral("il tag %1 è %2, un tipo che il programma non gestisce")
                                 .arg(info.name, info.descending ? QStringLiteral("discendente")
                                                                 : QStringLiteral("univoco")));
        TagInfo tag;
        tag.name = info.name;
        tag.keyText = info.keyExpression;
        tag.forText = info.forExpression;
        tag.keyLength = info.keyLength;
        try {
            tag.key = xbase::Expression::compile(info.keyExpression, &fields);
            if (info.hasFor())
                tag.condition = xbase::Expression::compile(info.forExpression, &fields);
        } catch (const xbase::ExpressionError &e) {
            throw indexFault(m_cdx->path(),
                             QStringLiteral("il tag %1 non corrisponde all'archivio: %2")
                                 .arg(info.name, QString::fromStdString(e.what())));
        }
        // A FOR condition must give a logical value to decide whether a record has an entry.
        if (!tag.condition.isNull() && tag.condition.type() != xbase::ValueType::Logical)
            throw indexFault(
                m_cdx->path(),
                QStringLiteral("tag %1: la condizione FOR non è logica").arg(info.name));
        tag.keyType = keyTypeOf(tag.key.type());
        // A key type left unknown in the file is taken from the expression and written back. A
        // known type that differs from the expression is damage.
        if (info.keyType == KeyType::Unknown && tag.keyType != KeyType::Unknown)
            m_cdx->setKeyType(i, tag.keyType);
        else if (info.keyType != tag.keyType)
            throw indexFault(m_cdx->path(),
                             QStringLiteral("tag %1: le chiavi non sono del tipo della sua "
                                            "espressione")
                                 .arg(info.name));
        // Numeric and date keys have one fixed length, and any other stored length means the
        // entries cannot be decoded.
        if ((tag.keyType == KeyType::Numeric || tag.keyType == KeyType::Date) &&
            tag.keyLength != kNumericKeyLength)
            throw indexFault(m_cdx->path(), QStringLiteral("tag %1: lunghezza della chiave %2 non "
                                                           "valida")
                                                .arg(info.name)
                                                .arg(tag.keyLength));
        findPlainField(tag);
        m_tags.push_back(std::move(tag));
    }
    // No inserts are gathered yet, and -1 marks each tree's entry count as not known until
    // flushTag() counts it.
    m_gathered.assign(m_tags.size(), {});
    m_sizes.assign(m_tags.size(), -1);
}

std::optional<std::string> TableIndex::encode(int tag, const xbase::Value &value, bool prefix) const
{
    const TagInfo &info = m_tags[size_t(tag)];
    switch (info.keyType) {
    case KeyType::Character: {
        if (!value.isText())
            return std::nullopt;
        const QByteArray bytes = xbase::collationKey(value.text());
        // A prefix key for a partial seek is cut to the key length and not padded, so it matches
        // every key that starts with it.
        if (prefix) {
            return std::string(bytes.constData(),
                               size_t(std::min<qsizetype>(bytes.size(), info.keyLength)));
        }
        return characterKey(std::string_view(bytes.constData(), size_t(bytes.size())),
                            info.keyLength);
    }
    case KeyType::Numeric:
        // NaN has no place in the numeric order, so it gets no key.
        if (!value.isNumber() || std::isnan(value.number()))
            return std::nullopt;
        return numericKey(value.number());
    case KeyType::Date:
        if (!value.isDate())
            return std::nullopt;
        return dateKey(value.date().julianDay());
    case KeyType::Logical:
        if (!value.isLogical())
            return std::nullopt;
        return logicalKey(value.logical());
    case KeyType::Unknown:
        break;
    }
    return std::nullopt;
}

// The stored text of a numeric field is what Str() of its value gives when it is right-aligned
// digits with an optional minus and no leading zero.
static bool canonicalInteger(const char *data, int length)
{
    // Examples on a 4-byte field: "  42" passes, "  042" has a leading zero and fails, " -0"
    // fails, "   0" passes, and four blanks fail.
    int i = 0;
    while (i < length && data[i] == ' ')
        ++i;
    if (i == length)
        return false;
    if (data[i] == '-')
        ++i;
    if (i == length || data[i] < '0' || data[i] > '9')
        return false;
    // A lone zero passes only without a minus; any zero followed by more digits fails.
    if (data[i] == '0' && (i + 1 < length || (i > 0 && data[i - 1] == '-')))
        return false;
    for (; i < length; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return false;
    }
    return true;
}

// DTOS() of a date field gives its stored bytes when they are blank or a real date.
static bool canonicalDate(const char *data)
{
    // A blank date is canonical as it stands, eight blanks.
    if (std::memcmp(data, "        ", 8) == 0)
        return true;
    int digits[8];
    for (int i = 0; i < 8; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return false;
        digits[i] = data[i] - '0';
    }
    const int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    const int month = digits[4] * 10 + digits[5];
    const int day = digits[6] * 10 + digits[7];
    // Digits that Date::fromYmd() turns into an empty date are not a real date, so DTOS() would
    // not give them back.
    return !xbase::Date::fromYmd(year, month, day).isEmpty();
}

bool TableIndex::rawKey(const TagInfo &tag, const char *record, std::string &key) const
{
    key.clear();
    // A part that fails makes the whole build return false, and recordKeyInto() then evaluates the
    // expression instead.
    for (const TagInfo::Part &part : tag.parts) {
        const DbfField &field = (*m_layout)[size_t(part.field)];
        const char *data = record + field.offset();
        // "-": the left text's trailing blanks move to the end.
        size_t trailing = 0;
        // This copies the "-" operator: blanks that end the text built so far are cut, the next
        // part is appended, and then the blanks go at the end.
        while (trailing < key.size() && key[key.size() - 1 - trailing] == ' ')
            ++trailing;
        key.resize(key.size() - trailing);
        switch (part.kind) {
        case TagInfo::Part::Text:
            for (int i = 0; i < field.length(); ++i)
                key.push_back(m_weights[static_cast<unsigned char>(data[i])]);
            break;
        case TagInfo::Part::DateText:
            if (!canonicalDate(data))
                return false;
            key.append(data, 8);
            break;
        case TagInfo::Part::NumberText:
            if (!canonicalInteger(data, field.length()))
                return false;
            // Str() right-aligns the number in its width: a 4-byte field "  42" under STR(N,6)
            // becomes "    42".
            key.append(size_t(part.width - field.length()), ' ');
            key.append(data, size_t(field.length()));
            break;
        }
        key.append(trailing, ' ');
    }
    // The key is padded with blanks, or cut, to the tag's key length.
    key.resize(size_t(tag.keyLength), ' ');
    return true;
}

std::optional<std::string> TableIndex::evaluatedKey(int tag, const IndexRecord &record) const
{
    const TagInfo &info = m_tags[size_t(tag)];
    // A record that fails the FOR condition has no entry in this tag.
    if (!info.condition.isNull() && !info.condition.evaluate(record).logical())
        return std::nullopt;
    return encode(tag, info.key.evaluate(record), false);
}

std::optional<std::string> TableIndex::recordKey(int tag, const IndexRecord &record) const
{
    std::string key;
    if (!recordKeyInto(tag, record, key))
        return std::nullopt;
    return key;
}

bool TableIndex::recordKeyInto(int tag, const IndexRecord &record, std::string &key) const
{
    const TagInfo &info = m_tags[size_t(tag)];
    if (!info.condition.isNull() && !info.condition.evaluate(record).logical())
        return false;
    // Without record bytes only the evaluator can make the key.
    const char *bytes = record.bytes();
    std::optional<std::string> encoded;
    if (bytes && info.plainField >= 0) {
        // The stored bytes give the key directly: the same key the expression would give.
        encoded = encode(tag, (*m_layout)[size_t(info.plainField)].decode(bytes), false);
    } else if (bytes && !info.parts.empty() && rawKey(info, bytes, key)) {
        return true;
    } else {
        encoded = encode(tag, info.key.evaluate(record), false);
    }
    if (!encoded)
        return false;
    key = std::move(*encoded);
    return true;
}

void TableIndex::beginRead()
{
    // Nested reads only count. The lock is taken by the outermost one, and an updater or exclusive
    // user already needs none.
    if (m_exclusive || m_updating || m_reading++ > 0)
        return;
    // Writers hold the same byte exclusively while they change nodes: a reader never meets a
    // half-done split.
    m_cdx->file().lock(kUpdateLockByte, 1, OsFile::LockKind::Shared);
    try {
        // The lock is held before refreshing, so the refreshed tree and the counter saved for
        // beginReadFromMemory() belong to one moment.
        m_cdx->refresh();
        m_readCounter = m_cdx->changeCounter();
    } catch (...) {
        // m_reading is 1 here, so endRead() drops it to 0 and releases the lock.
        endRead();
        throw;
    }
}

bool TableIndex::beginReadFromMemory(OsFile &records)
{
    // This needs a mapped header and a counter from a previous locked read to compare with; an
    // exclusive user, an updater or a read already running goes the ordinary way.
    if (m_exclusive || m_updating || m_reading > 0 || !m_header || !m_readCounter)
        return false;
    // The mark first: a save sets it with its first write, before the counter moves.
    if (__atomic_load_n(m_header + cdx::kHeaderSaveMark, __ATOMIC_ACQUIRE) != 0)
        return false;
    // An unchanged counter means the trees already read are still what the file holds, so the
    // command may use them without the lock.
    if (mappedChangeCounter() != *m_readCounter)
        return false;
    m_reading = 1;
    m_fromMemory = true;
    m_heldRecords = &records;
    // From here on, the first read or size query of either file calls beforeRead() on this object.
    m_cdx->file().holdReads(this);
    records.holdReads(this);
    return true;
}

void TableIndex::stopHolding()
{
    m_cdx->file().holdReads(nullptr);
    if (m_heldRecords)
        m_heldRecords->holdReads(nullptr);
    m_heldRecords = nullptr;
    m_fromMemory = false;
}

// The first file read of a command begun from memory: from here on it reads under the lock,
// as a command begun with beginRead() does.
void TableIndex::beforeRead()
{
    // Holding stops first, so that refresh() and the reads after it do not call back into this
    // method.
    stopHolding();
    m_cdx->file().lock(kUpdateLockByte, 1, OsFile::LockKind::Shared);
    bool moved;
    try {
        moved = m_cdx->refresh();
        m_readCounter = m_cdx->changeCounter();
    } catch (...) {
        // A failed refresh leaves no read running, so m_reading goes to 0 and the lock is released
        // before the fault moves on.
        m_reading = 0;
        m_cdx->file().unlock(kUpdateLockByte, 1);
        throw;
    }
    if (moved) {
        // What the command used so far is older than what the file now holds.
        m_reading = 0;
        m_cdx->file().unlock(kUpdateLockByte, 1);
        // Leaving m_reading at 0 means the caller's later endRead() does nothing; the caller
        // catches ReadsHeld and redoes the command.
        throw ReadsHeld{};
    }
}

std::uint32_t TableIndex::changeCounter()
{
    return m_cdx->changeCounter();
}

std::uint32_t TableIndex::mappedChangeCounter() const
{
    // The counter's offset is a multiple of 4 and the mapping starts on a page boundary, so the
    // load is aligned and atomic.
    static_assert(cdx::kHeaderChangeCounter % 4 == 0);
    const std::uint32_t stored = __atomic_load_n(
        reinterpret_cast<const std::uint32_t *>(m_header + cdx::kHeaderChangeCounter),
        __ATOMIC_ACQUIRE);
    // Stored big-endian.
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(&stored);
    // The stored bytes 00 00 01 02 give a counter of 258, whatever the machine's byte order.
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
           (std::uint32_t(bytes[2]) << 8) | bytes[3];
}

std::uint32_t TableIndex::currentChangeCounter()
{
    // The mapped header is read with no lock and no system call.
    if (m_header)
        return mappedChangeCounter();
    // Nobody else writes an exclusive table, and a reader or writer under the lock is current.
    if (m_exclusive || m_updating || m_reading > 0)
        return m_cdx->changeCounter();
    // Otherwise the counter is read under a short shared lock, and the lock is released even when
    // the read fails.
    beginRead();
    std::uint32_t counter;
    try {
        counter = m_cdx->changeCounter();
    } catch (...) {
        endRead();
        throw;
    }
    endRead();
    return counter;
}

void TableIndex::endRead() noexcept
{
    if (m_exclusive || m_updating || m_reading == 0 || --m_reading > 0)
        return;
    // A read begun from memory took no lock, so there is only the hold to stop.
    if (m_fromMemory) {
        stopHolding();
        return;
    }
    try {
        m_cdx->file().unlock(kUpdateLockByte, 1);
    } catch (...) {
        // the lock goes with the descriptor at the latest
    }
}

void TableIndex::applyGathered(int tag)
{
    // Gathered inserts go into the tree before any walk, so the walk sees them.
    if (size_t(tag) < m_gathered.size() && !m_gathered[size_t(tag)].empty())
        flushTag(tag);
    // There is one cached cursor per tag, and tags added since the last walk get empty cursors.
    if (m_cursors.size() < m_tags.size())
        m_cursors.resize(m_tags.size());
}

std::optional<IndexEntry> TableIndex::remember(int tag, const CdxTree::Cursor &cursor)
{
    // The cursor is kept so that after() and before() can step from it without seeking again.
    m_cursors[size_t(tag)] = cursor;
    return entryOf(cursor);
}

void TableIndex::flushTag(int tag)
{
    auto &gathered = m_gathered[size_t(tag)];
    if (gathered.empty())
        return;
    // std::merge below needs the gathered entries in tree order.
    sortIndexEntries(gathered);
    CdxTree &tree = m_cdx->tree(tag);
    // The tree is counted once; after that the count is kept in step by flushes and removals.
    if (m_sizes[size_t(tag)] < 0)
        m_sizes[size_t(tag)] = std::int64_t(tree.count());
    const std::int64_t size = m_sizes[size_t(tag)];
    // Few entries are inserted one by one, many are merged and the tree is rebuilt. With 1000
    // entries, 200 gathered make 800 < 1000 and are inserted; 300 gathered make 1200, so the tree
    // is rebuilt.
    if (std::int64_t(gathered.size()) * 4 < size) {
        for (const IndexEntry &entry : gathered)
            tree.insert(entry.key, entry.record);
    } else {
        std::vector<IndexEntry> existing = tree.entries();
        std::vector<IndexEntry> merged;
        merged.reserve(existing.size() + gathered.size());
        std::merge(std::make_move_iterator(existing.begin()),
                   std::make_move_iterator(existing.end()),
                   std::make_move_iterator(gathered.begin()),
                   std::make_move_iterator(gathered.end()), std::back_inserter(merged));
        // Equal entries, such as a record gathered twice with the same key, are kept once.
        merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
        tree.build(merged);
        m_sizes[size_t(tag)] = std::int64_t(merged.size());
        gathered.clear();
        return;
    }
    m_sizes[size_t(tag)] = size + std::int64_t(gathered.size());
    gathered.clear();
}

void TableIndex::flush()
{
    for (int tag = 0; tag < int(m_gathered.size()); ++tag)
        flushTag(tag);
}

std::optional<IndexEntry> TableIndex::first(int tag)
{
    applyGathered(tag);
    return remember(tag, m_cdx->tree(tag).first());
}

std::optional<IndexEntry> TableIndex::last(int tag)
{
    applyGathered(tag);
    return remember(tag, m_cdx->tree(tag).last());
}

std::optional<IndexEntry> TableIndex::atLeast(int tag, const std::string &key, std::uint32_t record)
{
    applyGathered(tag);
    return remember(tag, m_cdx->tree(tag).seekAtLeast(key, record));
}

std::optional<IndexEntry> TableIndex::after(int tag, const IndexEntry &position)
{
    applyGathered(tag);
    CdxTree &tree = m_cdx->tree(tag);
    CdxTree::Cursor cursor = m_cursors[size_t(tag)];
    // The cached cursor is used only while it still sits on the given position; otherwise the
    // position is found again.
    if (!cursor.isValid() || !(cursor.entry() == position))
        cursor = tree.seekAtLeast(position.key, position.record);
    // When the position's entry is gone, the seek lands on the next greater entry, which is
    // already the answer, so no step is taken.
    if (cursor.isValid() && cursor.entry() == position)
        tree.next(cursor);
    return remember(tag, cursor);
}

std::optional<IndexEntry> TableIndex::before(int tag, const IndexEntry &position)
{
    applyGathered(tag);
    CdxTree &tree = m_cdx->tree(tag);
    CdxTree::Cursor cursor = m_cursors[size_t(tag)];
    if (!cursor.isValid() || !(cursor.entry() == position))
        cursor = tree.seekAtLeast(position.key, position.record);
    // When nothing is at or past the position, the tree's last entry is the one before it.
    if (!cursor.isValid())
        return remember(tag, tree.last());
    // The cursor is on the position or the first entry past it, and either way its predecessor is
    // the entry before the position.
    tree.previous(cursor);
    return remember(tag, cursor);
}

void TableIndex::markSave()
{
    if (m_markOwned || m_cdx->saveMarkOnDisk())
        return; // ours already, or left by a save that never ended: it stays
    m_cdx->setSaveMark(true);
    m_markOwned = true;
    // The process-wide change count at the mark lets abandonUpdate() tell whether anything reached
    // the disk since then.
    m_changesAtMark = OsFile::changesMade();
}

void TableIndex::beginUpdate()
{
    // An exclusive user has no other readers to hold off, so it only marks the save.
    if (m_exclusive) {
        markSave();
        return;
    }
    // The exclusive lock waits for readers and other writers, and refresh() then picks up changes
    // made by other processes before this one writes.
    m_cdx->file().lock(kUpdateLockByte, 1, OsFile::LockKind::Exclusive);
    try {
        m_cdx->refresh();
        markSave();
    } catch (...) {
        m_cdx->file().unlock(kUpdateLockByte, 1);
        throw;
    }
    // The flag is set only after everything above has succeeded, so a failure leaves no update to
    // end.
    m_updating = true;
}

void TableIndex::endUpdate()
{
    if (m_exclusive || !m_updating)
        return;
    try {
        // The mark is cleared while the lock is still held, so other processes never see a
        // finished save still marked.
        settle();
    } catch (...) {
        abandonUpdate();
        throw;
    }
    m_updating = false;
    m_cdx->file().unlock(kUpdateLockByte, 1);
}

void TableIndex::abandonUpdate() noexcept
{
    if (m_markOwned) {
        try {
            // The count covers writes to any file in the process, so any write since the mark,
            // even to another file, leaves the mark in place.
            if (OsFile::changesMade() == m_changesAtMark)
                m_cdx->setSaveMark(false); // nothing was written: the index is as it was
        } catch (...) {
            // the mark stays: the next open reports the index as stale
        }
        m_markOwned = false;
    }
    if (m_exclusive || !m_updating)
        return;
    m_updating = false;
    try {
        m_cdx->file().unlock(kUpdateLockByte, 1);
    } catch (...) {
        // the lock goes with the descriptor at the latest
    }
}

void TableIndex::settle()
{
    if (!m_markOwned)
        return;
    // The mark is cleared only by the update that set it.
    m_cdx->setSaveMark(false);
    m_markOwned = false;
}

void TableIndex::beginRebuild()
{
    if (!m_exclusive)
        throw TableError(path(),
                         QStringLiteral("la ricostruzione dell'indice richiede l'uso esclusivo"));
    // A mark left by an interrupted save is taken over, so that the rebuild's settle() clears it
    // once the index matches its table again.
    if (!m_cdx->saveMarkOnDisk()) {
        m_cdx->setSaveMark(true);
        m_changesAtMark = OsFile::changesMade();
    }
    m_markOwned = true;
}

bool TableIndex::saveInterrupted()
{
    // A mark on disk that this object did not set was left by a save in another process or one
    // that never finished.
    return !m_markOwned && m_cdx->saveMarkOnDisk();
}

void TableIndex::insert(int tag, const std::string &key, std::uint32_t record)
{
    // A shared index is changed in place, so other processes see the entry once the update ends.
    if (!m_exclusive) {
        m_cdx->tree(tag).insert(key, record);
        return;
    }
    // 1 << 18 is 262144 entries per tag, gathered before they are written, which bounds the memory
    // the batches use.
    constexpr size_t kBatch = 1 << 18;
    auto &gathered = m_gathered[size_t(tag)];
    gathered.push_back({key, record});
    if (gathered.size() >= kBatch)
        flushTag(tag);
}

void TableIndex::remove(int tag, const std::string &key, std::uint32_t record)
{
    // A gathered entry is not in the tree yet, so the batch is applied first for the removal to
    // find it.
    if (m_exclusive)
        flushTag(tag);
    // The known size falls only when an entry was actually removed and the size has been counted.
    if (m_cdx->tree(tag).remove(key, record) && m_exclusive && m_sizes[size_t(tag)] > 0)
        --m_sizes[size_t(tag)];
}

void TableIndex::removeAllTags()
{
    m_cdx->removeAllTags();
    m_tags.clear();
    m_gathered.clear();
    m_sizes.clear();
    m_cursors.clear();
}

TagInfo TableIndex::compileTag(const TagDefinition &definition,
                               const xbase::ExpressionFields &fields) const
{
    TagInfo tag;
    // Tag names are compared trimmed and in upper case, so " nome " clashes with an existing NOME.
    tag.name = definition.name.trimmed().toUpper();
    tag.keyText = definition.keyText;
    tag.forText = definition.forText.trimmed();
    tag.key = xbase::Expression::compile(definition.keyText, &fields);
    if (!tag.forText.isEmpty()) {
        tag.condition = xbase::Expression::compile(tag.forText, &fields);
        if (tag.condition.type() != xbase::ValueType::Logical)
            throw xbase::ExpressionError(tag.forText, 1, QStringLiteral("condizione non logica"));
    }
    tag.keyType = keyTypeOf(tag.key.type());
    if (tag.name.isEmpty() || tag.name.size() > cdx::kTagNameLength)
        throw TableError(path(),
                         QStringLiteral("nome di tag \"%1\" non valido").arg(definition.name));
    for (const TagInfo &existing : m_tags) {
        if (existing.name == tag.name)
            throw TableError(path(), QStringLiteral("il tag %1 esiste già").arg(tag.name));
    }
    // Both expression texts plus two bytes must fit the tag's expression pool.
    if (definition.keyText.toLatin1().size() + tag.forText.toLatin1().size() + 2 > cdx::kPoolSize)
        throw TableError(path(), QStringLiteral("tag %1: espressioni troppo lunghe").arg(tag.name));
    switch (tag.keyType) {
    case KeyType::Character:
        // 0: not known yet (the expression gives no width, e.g. a piece of a memo)
        tag.keyLength = std::clamp(tag.key.width(), 0, cdx::kMaxKeyLength);
        break;
    case KeyType::Numeric:
    case KeyType::Date:
        tag.keyLength = kNumericKeyLength;
        break;
    // Logical keys and keys of unknown type both get the logical key length.
    default:
        tag.keyLength = kLogicalKeyLength;
        break;
    }
    findPlainField(tag);
    return tag;
}

void TableIndex::addTags(std::span<const TagDefinition> tags, const xbase::ExpressionFields &fields,
                         std::uint32_t records, const RecordFeed &feed,
                         const std::function<void(int)> &built)
{
    // Compilation happens for every tag before any tree is built, so a bad definition leaves the
    // index unchanged.
    const size_t before = m_tags.size();
    try {
        for (const TagDefinition &definition : tags)
            m_tags.push_back(compileTag(definition, fields));
    } catch (...) {
        m_tags.resize(before);
        throw;
    }

    // One tag being built. A character key whose width only its values tell (a trimmed field)
    // keeps the values until the widest is known.
    struct Pending
    {
        xbase::Value value;
        std::uint32_t record;
    };
    // Each tag in the current group has fixed-width keys collected straight away, or values kept
    // until their widest text gives the key length.
    struct Building
    {
        int position;
        KeyBatch keys;
        std::vector<Pending> variable;
        // Starting at 1 keeps a tag whose values are all empty at a key length of 1 rather than 0.
        int widest = 1;
    };
    // Tags are gathered together while their keys fit the budget; beyond it the records are
    // read again for the next group.
    constexpr std::uint64_t kBudget = std::uint64_t(512) << 20;
    const auto bytesFor = [&](const TagInfo &tag) {
        // Each key is budgeted at its length plus 32 bytes of overhead, or 128 when the length is
        // not known yet.
        const std::uint64_t perKey = tag.keyLength > 0 ? std::uint64_t(tag.keyLength) + 32 : 128;
        return perKey * std::uint64_t(records);
    };
    try {
        // Each turn of this loop reads all records once, for as many tags as the budget allows.
        for (size_t next = 0; next < tags.size();) {
            std::vector<Building> group;
            std::uint64_t bytes = 0;
            do {
                const int position = int(before + next);
                const TagInfo &tag = m_tags[size_t(position)];
                bytes += bytesFor(tag);
                group.push_back({position, KeyBatch(std::max(tag.keyLength, 1)), {}, 1});
                if (tag.keyLength > 0)
                    group.back().keys.reserve(records);
                ++next;
            } while (next < tags.size() && bytes + bytesFor(m_tags[before + next]) <= kBudget);

            std::string key;
            feed([&](const IndexRecord &record, std::uint32_t number) {
                for (Building &building : group) {
                    const TagInfo &info = m_tags[size_t(building.position)];
                    if (info.keyLength > 0) {
                        if (recordKeyInto(building.position, record, key))
                            building.keys.add(key, number);
                        continue;
                    }
                    if (!info.condition.isNull() && !info.condition.evaluate(record).logical())
                        continue;
                    xbase::Value value = info.key.evaluate(record);
                    building.widest = std::max(building.widest, int(value.text().size()));
                    building.variable.push_back({std::move(value), number});
                }
            });

            for (Building &building : group) {
                TagInfo &info = m_tags[size_t(building.position)];
                if (info.keyLength == 0) {
                    // The widest value, capped at the maximum key length, becomes the key length,
                    // and the kept values are then encoded to it.
                    info.keyLength = std::min(building.widest, cdx::kMaxKeyLength);
                    building.keys = KeyBatch(info.keyLength);
                    building.keys.reserve(building.variable.size());
                    for (const Pending &pending : building.variable)
                        building.keys.add(*encode(building.position, pending.value, false),
                                          pending.record);
                    building.variable = {};
                }
                building.keys.sort();
                CdxTagSpec spec;
                spec.name = info.name;
                spec.keyExpression = info.keyText;
                spec.forExpression = info.forText;
                spec.keyLength = info.keyLength;
                spec.keyType = info.keyType;
                // The tag gets the next slot in the file, which is the same as its position in
                // m_tags.
                const int index = m_cdx->addTag(spec);
                assert(index == building.position);
                m_gathered.emplace_back();
                m_sizes.push_back(-1);
                m_cdx->tree(index).build(building.keys);
                m_sizes.back() = std::int64_t(building.keys.size());
                building.keys.clear();
                if (built)
                    built(building.position - int(before));
            }
        }
    } catch (...) {
        // The tags already in the file stay; the others are forgotten.
        m_tags.resize(size_t(m_cdx->tagCount()));
        m_gathered.resize(m_tags.size());
        m_sizes.resize(m_tags.size(), -1);
        throw;
    }
}

void TableIndex::addTag(const QString &name, const QString &keyText, const QString &forText,
                        const xbase::ExpressionFields &fields, const RecordFeed &feed)
{
    const TagDefinition definition{name, keyText, forText};
    // A record count of 0 only leaves the key storage unreserved.
    addTags(std::span(&definition, 1), fields, 0, feed);
}

} // namespace table
