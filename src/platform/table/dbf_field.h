#pragma once

#include "platform/table/code_page.h"
#include "platform/table/field_spec.h"
#include "platform/xbase/value.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace table {

// A field as laid out in the records of one DBF file. Converts between the stored bytes and
// values. Memo fields store a block number; their text is the memo file's business.
class DbfField
{
public:
    DbfField() = default;
    DbfField(const FieldSpec &spec, int offset, CodePage codePage = CodePage::Cp850)
        : m_spec(spec), m_offset(offset), m_codePage(codePage)
    {}

    const QString &name() const { return m_spec.name; }
    char type() const { return m_spec.type; }
    int length() const { return m_spec.length; }
    int decimals() const { return m_spec.decimals; }
    int offset() const { return m_offset; } // from the start of the record (the delete flag is 0)
    const FieldSpec &spec() const { return m_spec; }
    CodePage codePage() const { return m_codePage; }
    bool isMemo() const { return m_spec.type == 'M' || m_spec.type == 'G' || m_spec.type == 'P'; }

    // The value held by the field in record (record points at the delete flag). Blank numeric
    // fields read 0, blank dates the empty date, character fields keep their trailing blanks.
    // Memo fields read nil here: use memoBlock().
    xbase::Value decode(const char *record) const;
    // The empty value of the field's type (what a field reads at end of file).
    xbase::Value emptyValue() const;

    // Stores value into record. Text is cut or padded to the width in the table's code page;
    // numbers are rounded to the field's decimals. Returns false (record untouched) when a number
    // does not fit the width or the value's type does not suit the field.
    bool encode(const xbase::Value &value, char *record) const;
    // True when the field in record already holds exactly what encode() would store: a blank
    // number reads 0 but does not hold 0. Memo fields never do.
    bool holds(const xbase::Value &value, const char *record) const;

    // Memo fields: the block number, 0 when the record has no memo.
    // A pointer that is neither blank nor a block number gives kDamagedMemoBlock, which the
    // memo file refuses.
    std::uint32_t memoBlock(const char *record) const;
    static constexpr std::uint32_t kDamagedMemoBlock = 0xFFFFFFFFu;
    void setMemoBlock(std::uint32_t block, char *record) const;

private:
    // encode() into the field's own bytes.
    bool encodeAt(const xbase::Value &value, char *data) const;

    FieldSpec m_spec;
    int m_offset = 0;
    CodePage m_codePage = CodePage::Cp850;
};

} // namespace table
