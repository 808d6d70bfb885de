/*
 * Runs each archive's creator, and its rebuilder where one is given, in an empty data folder. It
 * checks that they make exactly that archive's table and index files and report the counts the
 * archive list predicts. Each parameter pairs a prefix with its creator and rebuilder. archiveWith
 * finds the matching archive, whose table count and countsMissingIndex flag give the expected
 * numbers. The due-dates archive has no entry with a single-count rebuilder; it is tested on its
 * own, where its rebuilder returns a pair of counts.
 */
#include "accounts/archivi.h"
#include "costs/archivi.h"
#include "documents/archivi.h"
#include "jobs/archivi.h"
#include "masterdata/archivi.h"
#include "platform/gui/meter.h"
#include "platform/table/work_area.h"
#include "setup/archive_list.h"
#include "support/data_folder.h"
#include "support/qt_print.h"
#include "warehouse/archivi.h"

#include <QFileInfo>

// Each named creator and rebuilder works on its own archive's tables and no other.
struct NamedEntry
{
    // Used both to look up the archive and to name the test instance.
    const char *prefix;
    // Returns how many files it had to create.
    int (*create)();
    // Null for the archive whose rebuilder returns two counts. Otherwise it returns a count that
    // these tests expect to be 0.
    std::uint32_t (*rebuild)(gui::MeterLabel &, gui::Meter &);
};

// Lets gtest print a parameter by its prefix in failure messages instead of as raw bytes.
void PrintTo(const NamedEntry &entry, std::ostream *out)
{
    *out << entry.prefix;
}

class NamedEntries : public DataFolderTest, public ::testing::WithParamInterface<NamedEntry>
{
};

TEST_P(NamedEntries, CreateAndRebuildTheirOwnTables)
{
    const framework::Archive &archive = setup::archiveWith(GetParam().prefix);
    // An archive of two tables with countsMissingIndex set expects 3 from its first create on an
    // empty folder.
    const int expected = int(archive.tables.size()) + (archive.countsMissingIndex ? 1 : 0);
    EXPECT_EQ(GetParam().create(), expected);
    // Only this archive's tables may appear; any other .DBF file would raise the count above its
    // own table count.
    EXPECT_EQ(QDir::current().entryList({"*.DBF"}, QDir::Files).size(),
              qsizetype(archive.tables.size()));
    for (const framework::ArchiveTable &entry : archive.tables)
        EXPECT_TRUE(QFileInfo::exists(QString::fromLatin1(entry.schema->name) + ".DBF"));
    // The second create finds the tables in place. It still counts 1 for an archive that counts a
    // missing index, since no index file exists yet.
    EXPECT_EQ(GetParam().create(), archive.countsMissingIndex ? 1 : 0); // only the index missing

    if (GetParam().rebuild) {
        gui::MeterLabel label;
        gui::Meter meter;
        EXPECT_EQ(GetParam().rebuild(label, meter), 0u);
        // A finished rebuild leaves the meter at 100.
        EXPECT_DOUBLE_EQ(meter.position(), 100);
    }
    // Index files exist only if the rebuilder ran; create alone makes none.
    for (const framework::ArchiveTable &entry : archive.tables) {
        EXPECT_EQ(QFileInfo::exists(QString::fromLatin1(entry.schema->name) + ".CDX"),
                  GetParam().rebuild != nullptr);
    }
    if (GetParam().rebuild) {
        // Once the indexes are built, create has nothing left to make, even for an archive that
        // counts a missing index.
        EXPECT_EQ(GetParam().create(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Archives, NamedEntries,
    ::testing::Values(NamedEntry{"CIT", masterdata::CIT_DB, masterdata::CIT_IDX},
                      NamedEntry{"CLI", masterdata::CLI_DB, masterdata::CLI_IDX},
                      NamedEntry{"FOR", masterdata::FOR_DB, masterdata::FOR_IDX},
                      NamedEntry{"ART", masterdata::ART_DB, masterdata::ART_IDX},
                      NamedEntry{"IVA", masterdata::IVA_DB, masterdata::IVA_IDX},
                      NamedEntry{"PAG", masterdata::PAG_DB, masterdata::PAG_IDX},
                      NamedEntry{"EMI", masterdata::EMI_DB, masterdata::EMI_IDX},
                      NamedEntry{"RIM", warehouse::RIM_DB, warehouse::RIM_IDX},
                      NamedEntry{"CAR", warehouse::CAR_DB, warehouse::CAR_IDX},
                      NamedEntry{"PRO", warehouse::PRO_DB, warehouse::PRO_IDX},
                      NamedEntry{"RET", warehouse::RET_DB, warehouse::RET_IDX},
                      NamedEntry{"SCA", warehouse::SCA_DB, warehouse::SCA_IDX},
                      NamedEntry{"MCLI", accounts::MCLI_DB, accounts::MCLI_IDX},
                      NamedEntry{"MFOR", accounts::MFOR_DB, accounts::MFOR_IDX},
                      NamedEntry{"SCAD", accounts::SCAD_DB, nullptr}, // two counts: below
                      NamedEntry{"DDT", documents::DDT_DB, documents::DDT_IDX},
                      NamedEntry{"FAT", documents::FAT_DB, documents::FAT_IDX},
                      NamedEntry{"NOT", documents::NOT_DB, documents::NOT_IDX},
                      NamedEntry{"MUR", jobs::MUR_DB, jobs::MUR_IDX},
                      NamedEntry{"MMUR", jobs::MMUR_DB, jobs::MMUR_IDX},
                      NamedEntry{"PRV", documents::PRV_DB, documents::PRV_IDX},
                      NamedEntry{"OFR", documents::OFR_DB, documents::OFR_IDX},
                      NamedEntry{"COS", costs::COS_DB, costs::COS_IDX},
                      NamedEntry{"RIC", costs::RIC_DB, costs::RIC_IDX},
                      NamedEntry{"MCOS", costs::MCOS_DB, costs::MCOS_IDX},
                      NamedEntry{"MRIC", costs::MRIC_DB, costs::MRIC_IDX}),
    [](const auto &info) { return std::string(info.param.prefix); });

class DueDates : public DataFolderTest
{
};

TEST_F(DueDates, TheRebuilderReturnsSuppliersThenCustomers)
{
    EXPECT_EQ(accounts::SCAD_DB(), 2);
    {
        // The block ends the work area's life before the rebuild, so the table is not held open
        // while it is rebuilt.
        table::WorkArea customers;
        ASSERT_EQ(customers.open("SCADECLI", false), table::OpenResult::Opened);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(customers.append());
    }
    gui::MeterLabel label;
    gui::Meter meter;
    // The pair reads {0, 3}: 0 for the suppliers' table, where nothing was added, and 3 for the
    // customers' table with its three appended records.
    EXPECT_EQ(accounts::SCAD_IDX(label, meter), (std::pair<std::uint32_t, std::uint32_t>{0, 3}));
    // The label is left showing the last table rebuilt, the customers' table.
    EXPECT_EQ(label.text(), "Ricostruzione Indice Scadenzario Clienti in corso ...");
}
