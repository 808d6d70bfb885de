/*
 * Translates DBF field types into the types the expression compiler knows, and lets expressions
 * and tags read a record straight from its raw bytes. FieldMap and RecordView hold references and
 * a pointer to the table's files and bytes, never copies, so these must outlive them. IndexRead
 * takes the index read lock in its constructor and releases it in its destructor, so a command's
 * whole scope runs under one lock.
 */
#pragma once

// What work_area.cpp and work_area_maintenance.cpp share: the table's fields as the expression
// compiler sees them, a record as expressions and tags see it, and the read lock of one
// navigation command.

#include "platform/table/dbf_file.h"
#include "platform/table/dbf_format.h"
#include "platform/table/fpt_file.h"
#include "platform/table/table_index.h"
#include "platform/table/work_area.h"
#include "platform/xbase/text.h"

namespace table {

// Fields as the expression compiler sees them.
class WorkArea::FieldMap final : public xbase::ExpressionFields
{
public:
    explicit FieldMap(const DbfFile &dbf) : m_dbf(dbf) {}
    std::optional<xbase::ExpressionField> field(const QString &name) const override
    {
        const int index = m_dbf.fieldIndex(name);
        if (index < 0)
            return std::nullopt;
        const DbfField &f = m_dbf.fields()[size_t(index)];
        xbase::ExpressionField out;
        out.index = index;
        out.width = f.length();
        out.decimals = f.decimals();
        switch (f.type()) {
        case 'N':
        case 'F':
        case 'I':
        case 'B':
        case 'Y':
            out.type = 'N';
            if (f.type() != 'N' && f.type() != 'F') {
                out.width = 20;
                out.decimals = f.type() == 'Y' ? 4 : (f.type() == 'B' ? f.decimals() : 0);
            }
            break;
        case 'D':
        // Datetimes compile as dates, so both report width 8.
        case 'T':
            out.type = 'D';
            out.width = 8;
            break;
        case 'L':
            out.type = 'L';
            break;
        default:
            // Every other type is character, or memo when the field says so.
            out.type = f.isMemo() ? 'M' : 'C';
            break;
        }
        return out;
    }

private:
    const DbfFile &m_dbf;
};

// A record's bytes as an expression sees them.
class WorkArea::RecordView final : public IndexRecord
{
public:
    RecordView(const DbfFile &dbf, const FptFile *fpt, const char *bytes, std::uint32_t number)
        : m_dbf(dbf), m_fpt(fpt), m_bytes(bytes), m_number(number)
    {}
    xbase::Value fieldValue(int index) const override
    {
        const DbfField &f = m_dbf.fields()[size_t(index)];
        // Null bytes stand for end of file: every field reads its type's empty value.
        if (!m_bytes)
            return f.emptyValue();
        if (f.isMemo()) {
            // With no memo file open, a memo reads as empty text.
            if (!m_fpt)
                return xbase::Value(QString());
            return xbase::Value(decodeText(m_fpt->read(f.memoBlock(m_bytes)), f.codePage()));
        }
        return f.decode(m_bytes);
    }
    bool isDeleted() const override { return m_bytes && m_bytes[0] == dbf::kDeletedFlag; }
    int recordNumber() const override { return int(m_number); }
    const char *bytes() const override { return m_bytes; }

private:
    const DbfFile &m_dbf;
    const FptFile *m_fpt;
    const char *m_bytes;
    std::uint32_t m_number;
};

// One navigation command's read of a shared index.
class IndexRead
{
public:
    explicit IndexRead(TableIndex *index) : m_index(index)
    {
        // A null index (a table without a CDX) takes no lock, and the destructor then releases
        // none.
        if (m_index)
            m_index->beginRead();
    }
    ~IndexRead()
    {
        if (m_index)
            m_index->endRead();
    }
    IndexRead(const IndexRead &) = delete;
    IndexRead &operator=(const IndexRead &) = delete;

private:
    TableIndex *m_index;
};

} // namespace table
