// A change, a deletion or a view opened from a list window starts from the record as the file
// holds it now, not as the grid last read it: another workstation may have saved it since.

#include "list_window_fixture.h"

#include <QMessageBox>

namespace {

class FreshRecord : public ListWindowFixture
{
protected:
    // Another opening of the table (another workstation) changes or deletes a record by code.
    static void changeElsewhere(int code, const char *name, bool deleted = false)
    {
        table::WorkArea other;
        ASSERT_EQ(other.open(QStringLiteral("VOCI"), false), table::OpenResult::Opened);
        other.setOrder(1);
        ASSERT_TRUE(other.seek(xbase::Value(code)));
        ASSERT_TRUE(other.lockRecord());
        if (deleted)
            other.markDeleted();
        else
            ASSERT_TRUE(other.setValue(u"NOME", xbase::Value(name)));
        other.unlockAll();
    }
};

TEST_F(FreshRecord, TheEditFunctionGetsTheRecordAsSavedNowOrNothingWhenItWasDeleted)
{
    openWindow();
    goToCode(12);
    ASSERT_EQ(grid().cellText(0), "ROSSI");
    QStringList seen; // mode: the record's name as the edit function finds it, and the grid's
    onEdit = [&](int mode, framework::WindowRecord &record) {
        seen << QStringLiteral("%1 %2 %3")
                    .arg(mode)
                    .arg(record.area()->value(u"NOME").text().trimmed(), grid().cellText(0));
    };
    changeElsewhere(12, "ROSSINI");
    press(Qt::Key_F2);
    changeElsewhere(12, "ROSSETTI");
    press(Qt::Key_F4);
    changeElsewhere(12, "ROSSONI");
    press(Qt::Key_F3);
    EXPECT_EQ(seen.join(QLatin1Char('|')),
              "2 ROSSINI ROSSINI|4 ROSSETTI ROSSETTI|3 ROSSONI ROSSONI");

    changeElsewhere(12, "", true);
    SeenBox box;
    modals().answer(QStringLiteral("OK"), &box);
    press(Qt::Key_F2);
    EXPECT_EQ(box.text, "Il Record è stato cancellato da un altro utente !");
    EXPECT_EQ(box.caption, "Mureno");
    EXPECT_EQ(calls.size(), 3u) << "no dialog over a deleted record";
    EXPECT_EQ(currentCode(), 15) << "the row went; the next one is current";
    EXPECT_EQ(grid().cellText(0), "VERDI");
}

} // namespace
