#pragma once

#include <QString>

#include <vector>

namespace masterdata {

// The VAT table IVA_PUB: one entry per VAT code of CODIVA not marked deleted, in description
// order. Documents and job cards take a code's rate from it.
class VatTable final
{
public:
    struct Entry
    {
        int code = 0;
        int rate = 0;        // whole percent
        QString description; // 50 characters
    };

    // The table of the program, filled by LOAD_IVA.
    static VatTable &instance();

    const std::vector<Entry> &entries() const { return m_entries; }
    // The first entry with the code; a code that is not there has rate 0 and no description.
    bool contains(int code) const;
    int rate(int code) const;
    QString description(int code) const;

    void clear() { m_entries.clear(); }
    void append(Entry entry) { m_entries.push_back(std::move(entry)); }

private:
    const Entry *find(int code) const;

    std::vector<Entry> m_entries;
};

// The VAT table of the program: IVA_PUB().rate(22).
VatTable &IVA_PUB();

// Builds the VAT table again from CODIVA (in description order). True; a table that cannot be
// opened leaves the VAT table empty.
bool LOAD_IVA();

} // namespace masterdata
