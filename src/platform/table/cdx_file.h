#pragma once

#include "platform/table/cdx_key.h"
#include "platform/table/cdx_tree.h"
#include "platform/table/os_file.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace table {

class CdxPageStore;

// What a new tag is made of. The expressions are stored as text, never evaluated here.
struct CdxTagSpec
{
    QString name;          // at most 10 characters; stored upper case
    QString keyExpression; // e.g. "DESCLI-DTOS(DDTDEL)-Str(DDTNUM,6)"
    QString forExpression; // empty: no FOR condition
    int keyLength = 0;     // 1..240 (8 for numeric and date keys, 1 for logical)
    KeyType keyType = KeyType::Character;
};

// A tag as the file describes it.
struct CdxTagInfo
{
    QString name;
    QString keyExpression;
    QString forExpression;
    int keyLength = 0;
    KeyType keyType = KeyType::Unknown; // Unknown for tags written by other programs
    std::uint8_t options = 0;           // cdx::kOption* bits as stored
    bool descending = false;
    std::int64_t headerOffset = 0;

    bool hasFor() const { return !forExpression.isEmpty(); }
};

// A compound index file: a directory of tags, each a B-tree. Tags are addressed by position
// (index 0 is order 1): creation order, which is the order of their headers in the file.
// Faults (I/O, damaged file) throw TableError naming the file.
// Pages are cached: a writer shared with other processes takes the caller's CDX update lock and
// calls refresh() before it writes, or it would write stale pages over theirs; a reader calls
// refresh() before a navigation command.
class CdxFile final
{
public:
    CdxFile();
    ~CdxFile();
    CdxFile(const CdxFile &) = delete;
    CdxFile &operator=(const CdxFile &) = delete;

    // Creates an index without tags at path, replacing any file there, and keeps it open.
    void create(const QString &path);
    // False when the file does not exist. Reads the tag list.
    bool open(const QString &path, OsFile::Mode mode = OsFile::Mode::ReadWrite);
    void close();
    bool isOpen() const;
    const QString &path() const;
    // The open file, for the caller's CDX update lock.
    OsFile &file() { return m_file; }

    int tagCount() const { return static_cast<int>(m_tags.size()); }
    // Requires: 0 <= index < tagCount().
    const CdxTagInfo &tag(int index) const { return m_tags[index]; }
    // Position of the tag named name (case-insensitive), or nullopt.
    std::optional<int> tagIndex(const QString &name) const;

    // Adds an empty tag after the existing ones and returns its index.
    // Requires: a new name of 1..10 characters, keyLength 1..240, keyType not Unknown.
    int addTag(const CdxTagSpec &spec);
    // Sets the key type of a tag that carries none (files of other writers); not stored.
    void setKeyType(int index, KeyType type);
    // The tag's tree. Requires: the tag's key type is known.
    CdxTree &tree(int index);
    // Drops every tag and empties the file down to its header and an empty directory.
    void removeAllTags();

    // The file's change counter (bumped by every write of any process).
    std::uint32_t changeCounter();
    // Adds one to it: a change other readers must notice though no page of the file changed.
    void bumpChangeCounter();
    // Looks at the counter on disk; when another process changed the file, drops the cached
    // pages, reloads the tag list and returns true. Then take trees again with tree(): a tree
    // of a tag that no longer exists is gone. Cursors of surviving tags stay usable.
    bool refresh();
    // The save mark in the file header, read from the file itself (other writers leave it 0).
    bool saveMarkOnDisk();
    // Sets or clears the mark (and bumps the change counter so that every cache sees it).
    void setSaveMark(bool on);
    // Flushes the file to disk.
    void sync();

private:
    void loadTags();

    OsFile m_file;
    std::unique_ptr<CdxPageStore> m_store;
    std::unique_ptr<CdxTree> m_directory;
    std::vector<CdxTagInfo> m_tags;
    std::vector<std::unique_ptr<CdxTree>> m_trees; // parallel to m_tags, created on demand
    bool m_readOnly = false;
};

} // namespace table
