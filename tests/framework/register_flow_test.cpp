/*
 * Carries a register through new, modify and delete, using an edit dialog opened from the list
 * window. SetUp registers an information function that counts the visible records and writes the
 * count into the window caption, and it routes the list's edit requests to editDialog. Each test
 * first queues, through inDialog, what to do when the next modal dialog appears, and then presses
 * the list key that opens it. The dialog's action button saves through BRW_REG, closes the dialog
 * and calls the information function, so the caption follows the new count. nextCode gives a new
 * record the highest code plus one.
 */
#include "list_window_fixture.h"

#include "platform/gui/dialog.h"
#include "platform/xbase/picture.h"

// A register carried end to end by the framework, the way the customer register is built: the
// edit dialog works on its own buffers, its action button saves through BRW_REG and refreshes
// the caption through the register's information function.
namespace {

class RegisterFlow : public ListWindowFixture
{
protected:
    void SetUp() override
    {
        ListWindowFixture::SetUp();
        // If the base setup failed fatally, there is no window record to register against.
        if (HasFatalFailure())
            return;
        auto &registry = framework::RegisterFunctions::instance();
        registry.setInfo("VOC_INF", [](framework::WindowRecord &record) {
            table::WorkArea probe;
            probe.open(QStringLiteral("VOCI"), false);
            // The formatted count comes back padded to the width of the picture, which is why it
            // is trimmed before it goes into the caption. With five records the caption reads "[ 5
            // Voci ]".
            const QString count =
                xbase::Picture(u"@E 999,999,999").format(Value(int(probe.visibleCount())));
            record.window->setWindowTitle("ARCHIVIO VOCI - [ " + count.trimmed() + " Voci ]");
            return true;
        });
        onEdit = [this](int mode, framework::WindowRecord &record) { editDialog(mode, record); };
    }

    using Value = xbase::Value;

    // The register's edit dialog.
    void editDialog(int mode, framework::WindowRecord &record)
    {
        table::WorkArea *area = record.area();
        // Every mode except new needs a current record, so on an empty list only mode 1 opens the
        // dialog.
        if (mode != 1 && area->eof())
            return;
        framework::EditBuffers buffers;
        // The blank buffers take the field names with an A prefix (ACODICE, ANOME, ACITTA). A new
        // record only gets its code set, while every other mode fills all the buffers from the
        // current record.
        buffers.addBlank(*area, {"CODICE", "NOME", "CITTA"});
        if (mode == 1)
            buffers.set("ACODICE", Value(nextCode(*area)));
        else
            buffers.loadFrom(*area);
        // BRW_REG receives only the window record, so the buffers reach it through this binding,
        // which lasts until editDialog returns.
        framework::BuffersInUse inUse(record, buffers);

        gui::Dialog dialog(record.window);
        // GET_DES turns the mode into its word; for mode 1 the title becomes "Nuovo Voce", as the
        // first test checks.
        dialog.setWindowTitle(framework::GET_DES(mode) + " " + record.names.singular);
        auto *name = dialog.add(new gui::EditField(buffers.ref("ANOME"), "@!", nullptr, 30),
                                framework::GET_R(0.2), 10, 280, 12);
        name->setObjectName("ANOME");
        // An empty name, or one made only of spaces, fails validation.
        name->setValid([](gui::EditField &f) { return !f.value().text().trimmed().isEmpty(); });
        auto *town = dialog.add(new gui::EditField(buffers.ref("ACITTA"), "@!", nullptr, 20),
                                framework::GET_R(1.2), 10, 170, 12);
        town->setObjectName("ACITTA");
        for (QWidget *field : {static_cast<QWidget *>(name), static_cast<QWidget *>(town)})
            dialog.setWhen(field, [mode] { return mode == 1 || mode == 2; });
        // The captions are indexed by mode. Index 0 stays empty because only modes 1 to 3 get an
        // action button.
        const char *actions[] = {"", "&SALVA", "&AGGIORNA", "&CANCELLA"};
        if (mode >= 1 && mode <= 3) {
            // The lambda captures by reference, which holds because dialog, mode and record all
            // outlive exec, and the click runs inside exec.
            dialog.addButton(actions[mode], 11.2, 1.5, 52, 18, [&] {
                framework::BRW_REG(mode, record);
                dialog.closeAccepted();
                // This runs after the save, so the caption shows the new count, for example 6
                // after a record has been added.
                framework::callInfo(record);
            });
        }
        dialog.addButton(
            "&ESCI", 11.2, mode == 4 ? 1.5 : 12, 52, 18, [&] { dialog.reject(); }, false, true);
        dialog.setExtent(0, 0, 16, 60);
        dialog.exec();
    }

    static int nextCode(table::WorkArea &area)
    {
        // The position is remembered (0 when at end of file), so that walking to the last code
        // leaves the list on its record.
        const std::uint32_t here = area.eof() ? 0 : area.recordNumber();
        const int order = area.order();
        // Order 1 sorts by code, so the bottom record holds the highest one. With codes up to 20
        // the next code is 21, and an empty table gives 1.
        area.setOrder(1);
        area.goBottom();
        const int code = area.eof() ? 1 : int(area.value(u"CODICE").number()) + 1;
        area.setOrder(order);
        if (here)
            area.goTo(here);
        return code;
    }

    // In the edit dialog when it is up: its title, then types into fields and presses a button,
    // answering the message box that follows with "OK".
    void inDialog(std::map<QString, QString> typing, const QString &button, QString *title,
                  SeenBox *box)
    {
        // The handler is queued before the key press, because the dialog's exec blocks until a
        // button closes it.
        modals().then([=](QWidget &dialog) {
            *title = dialog.windowTitle();
            for (const auto &[field, text] : typing) {
                auto *edit = dialog.findChild<gui::EditField *>(field);
                edit->setFocus();
                edit->selectAll();
                QTest::keyClicks(edit, text);
            }
            // The answer is queued before the click, since the save's message box opens inside the
            // click handler.
            modals().answer("OK", box);
            for (QPushButton *b : dialog.findChildren<QPushButton *>()) {
                // Buttons are matched on their full caption, ampersand included, for example
                // "&SALVA".
                if (b->text() == button) {
                    b->click();
                    return;
                }
            }
        });
    }
};

TEST_F(RegisterFlow, NewModifyDeleteThroughTheEditDialog)
{
    openWindow();
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO VOCI - [ 5 Voci ]");

    QString title;
    SeenBox saved;
    inDialog({{"ANOME", "moro"}, {"ACITTA", "bari"}}, "&SALVA", &title, &saved);
    press(Qt::Key_F1);
    EXPECT_EQ(title, "Nuovo Voce");
    EXPECT_EQ(saved.text, "Voce Salvato !");
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO VOCI - [ 6 Voci ]");
    EXPECT_EQ(currentCode(), 21) << "the highest code + 1";
    // The typed lower-case name shows upper-cased, because of the "@!" picture on the field.
    EXPECT_EQ(grid().cellText(0), "MORO");

    SeenBox changed;
    inDialog({{"ACITTA", "lecce"}}, "&AGGIORNA", &title, &changed);
    press(Qt::Key_F2);
    EXPECT_EQ(title, "Modifica Voce");
    EXPECT_EQ(changed.text, "Modifiche Salvate !");
    EXPECT_EQ(area().value(u"CITTA").text().trimmed(), "LECCE");

    SeenBox deleted;
    inDialog({}, "&CANCELLA", &title, &deleted);
    press(Qt::Key_Delete);
    EXPECT_EQ(title, "Cancella Voce");
    EXPECT_EQ(deleted.text, "Voce Cancellato !");
    EXPECT_EQ(window->windowTitle(), "ARCHIVIO VOCI - [ 5 Voci ]");
    EXPECT_NE(grid().cellText(0), "MORO");
}

TEST_F(RegisterFlow, ExitChangesNothing)
{
    openWindow();
    goToCode(12);
    QString title;
    SeenBox none;
    // Exit only rejects the dialog, so no save runs, no box appears and the typed name is dropped.
    inDialog({{"ANOME", "altro"}}, "&ESCI", &title, &none);
    press(Qt::Key_F2);
    EXPECT_FALSE(none.shown);
    EXPECT_EQ(area().value(u"NOME").text().trimmed(), "ROSSI");
}

} // namespace
