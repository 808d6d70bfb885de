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

    // Another workstation saves the record of code anew, as a document's save does: the old
    // record deleted, a copy with the new name appended at the end of the table.
    static void saveAnewElsewhere(int code, const char *name)
    {
        table::WorkArea other;
        ASSERT_EQ(other.open(QStringLiteral("VOCI"), false), table::OpenResult::Opened);
        other.setOrder(1);
        ASSERT_TRUE(other.seek(xbase::Value(code)));
        ASSERT_TRUE(other.lockRecord());
        const xbase::Value city = other.value(u"CITTA");
        other.markDeleted();
        other.commit();
        other.unlockAll();
        ASSERT_TRUE(other.lockAppend());
        ASSERT_TRUE(other.append());
        ASSERT_TRUE(other.setValue(u"CODICE", xbase::Value(code)));
        ASSERT_TRUE(other.setValue(u"NOME", xbase::Value(name)));
        ASSERT_TRUE(other.setValue(u"CITTA", city));
        other.commit();
        other.unlockAll();
        other.unlockAppend();
    }

    // The list of a register whose records are saved anew, named by their code across saves.
    void openSavedAnewWindow()
    {
        framework::ListWindowSpec s = spec();
        s.names.sameRecordFields = {QStringLiteral("CODICE")};
        s.names.sameRecordOrder = 1;
        window = framework::ListWindow::open(s);
        ASSERT_TRUE(window);
        QApplication::setActiveWindow(window);
        window->grid()->setFocus();
        QApplication::processEvents();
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

// A record saved anew elsewhere (deleted, and written again at the end of the table) is followed
// to its newer save: the edit opens it as it stands now, and the grid moves onto it. A record
// deleted for good is still told as deleted.
TEST_F(FreshRecord, ARecordSavedAnewElsewhereOpensAsItNowStands)
{
    openSavedAnewWindow();
    goToCode(12);
    QStringList seen; // mode, the name the edit function finds, the grid's
    onEdit = [&](int mode, framework::WindowRecord &record) {
        seen << QStringLiteral("%1 %2 %3")
                    .arg(mode)
                    .arg(record.area()->value(u"NOME").text().trimmed(), grid().cellText(0));
    };
    for (const auto &[key, name] :
         {std::pair{Qt::Key_F2, "ROSSINI"}, std::pair{Qt::Key_F4, "ROSSETTI"},
          std::pair{Qt::Key_F3, "ROSSONI"}}) {
        saveAnewElsewhere(12, name);
        press(key);
    }
    EXPECT_EQ(seen.join(QLatin1Char('|')),
              "2 ROSSINI ROSSINI|4 ROSSETTI ROSSETTI|3 ROSSONI ROSSONI");
    EXPECT_EQ(currentCode(), 12);
    EXPECT_FALSE(area().isDeleted());
    EXPECT_TRUE(modals().seen.empty() && modals().unexpected.isEmpty())
        << "no deletion told for a record saved anew";

    // Deleted for good: no newer save of code 12 (the one of code 15 names another record).
    changeElsewhere(12, "", true);
    saveAnewElsewhere(15, "VERDONE");
    SeenBox box;
    modals().answer(QStringLiteral("OK"), &box);
    press(Qt::Key_F2);
    EXPECT_EQ(box.text, "Il Record è stato cancellato da un altro utente !");
    EXPECT_EQ(calls.size(), 3u) << "no dialog over a deleted record";
}

} // namespace
