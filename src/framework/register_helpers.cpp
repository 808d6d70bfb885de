/*
 * Checks and proposes register codes against a work area, holds the append lock a save needs, and
 * builds a list window's count caption. codeTaken and nextCode each run under a CodeOrder guard,
 * which switches the area to order 1 and puts its order and record back on leaving, so callers
 * find the area where they left it. checkCodeAtSave joins the two: it asks codeTaken about the
 * code held in the edit buffers and, under the Given rule, writes nextCode's result back into
 * those buffers. setCountCaption counts through a separate opening made by APRI_DB, not through
 * the window's own area.
 */
#include "framework/register_helpers.h"

#include "platform/gui/busy_wait.h"
#include "platform/gui/message_box.h"
#include "platform/table/work_area.h"
#include "platform/xbase/picture.h"
#include "framework/edit_buffers.h"
#include "framework/list_framework.h"
#include "framework/program.h"
#include "framework/register_names.h"
#include "framework/window_record.h"
#include "framework/zefofw.h"

namespace framework {

namespace {

// Moves area to order 1 for a look at the codes and puts it back when done.
class CodeOrder final
{
public:
    // The record number and order are taken before the switch, so the destructor has both to
    // restore.
    explicit CodeOrder(table::WorkArea &area)
        : m_area(area), m_record(area.recordNumber()), m_order(area.order())
    {
        area.setOrder(1);
    }
    ~CodeOrder()
    {
        // The order goes back first and the record after it, so the area ends on its starting
        // record even after the seeks and skips made in between.
        m_area.setOrder(m_order);
        m_area.goTo(m_record);
    }
    CodeOrder(const CodeOrder &) = delete;
    CodeOrder &operator=(const CodeOrder &) = delete;

private:
    table::WorkArea &m_area;
    std::uint32_t m_record;
    int m_order;
};

// The kind of code decides the comparison: texts are trimmed on both sides, so "A1  " matches
// "A1"; anything else compares as a number.
bool sameCode(const xbase::Value &stored, const xbase::Value &code)
{
    if (code.isText())
        return stored.text().trimmed() == code.text().trimmed();
    return stored.number() == code.number();
}

QString codeText(const xbase::Value &code)
{
    // Text for the save messages: numbers are shown whole through qint64, so 12.0 gives "12".
    return code.isText() ? code.text().trimmed() : QString::number(qint64(code.number()));
}

// "A009" → "A010", "99" → "100"; empty when text ends in no digit.
QString countedOn(const QString &text)
{
    // Walks back over the trailing digits: for "A009" start goes from 4 to 1, digits is "009",
    // next is "10", and padding it to three gives "A010". For "99" the next is "100", and
    // rightJustified does not cut it to two, so "100". "AB" leaves start at the size and gives
    // empty.
    int start = int(text.size());
    while (start > 0 && text.at(start - 1).isDigit())
        --start;
    if (start == text.size())
        return {};
    const QString digits = text.mid(start);
    const QString next = QString::number(digits.toLongLong() + 1);
    return text.left(start) + next.rightJustified(digits.size(), QLatin1Char('0'));
}

} // namespace

bool codeTaken(table::WorkArea &area, const QString &codeField, const xbase::Value &code,
               std::uint32_t except)
{
    const CodeOrder order(area);
    // A text code is turned into order 1's seek value from its trimmed text; a number is sought as
    // it is.
    const xbase::Value sought =
        code.isText() ? searchValue(area, 1, code.text().trimmed()) : code;
    // The seek lands on the first record with the code, and the loop walks every record that
    // repeats it, so a duplicate is found even when the first match is the excepted record.
    // Example: editing record 5, whose code 12 appears only in record 5, gives false.
    for (area.seek(sought); !area.eof() && sameCode(area.value(codeField), code); area.skip(1)) {
        if (area.recordNumber() != except)
            return true;
    }
    return false;
}

xbase::Value nextCode(table::WorkArea &area, const QString &codeField, bool textCodes)
{
    const CodeOrder order(area);
    // In order 1 the bottom record carries the highest code; on an empty table eof is set and the
    // result is 1 or an empty text.
    area.goBottom();
    if (textCodes)
        return xbase::Value(area.eof() ? QString() : countedOn(area.value(codeField).text().trimmed()));
    // A highest code of 41 gives 42.
    return xbase::Value(area.eof() ? 1.0 : area.value(codeField).number() + 1);
}

bool holdAppendLock(table::WorkArea &area, const RegisterNames &names, QWidget *parent)
{
    // The quiet wait before the busy question is shown.
    constexpr int kQuietMs = 500;
    return gui::retryWhileBusy([&area] { return area.lockAppend(); },
                               {QStringLiteral("L'Archivio ") + names.table +
                                    QStringLiteral(" è occupato da un altro utente !"),
                                QStringLiteral("Inserimento Record"), parent, kQuietMs});
}

CodeCheck checkCodeAtSave(table::WorkArea &area, const RegisterNames &names, EditBuffers &buffers,
                          QWidget *parent)
{
    const QString buffer = EditBuffers::nameFor(names.codeField);
    // The check is skipped when there is no rule, no code field, or the dialog has no buffer for
    // that field.
    if (names.codeRule == CodeRule::None || names.codeField.isEmpty() || !buffers.has(buffer))
        return CodeCheck::Kept;
    const xbase::Value proposed = buffers.value(buffer);
    if (!codeTaken(area, names.codeField, proposed))
        return CodeCheck::Kept;
    // A Typed code is refused; only a Given code goes on to be replaced.
    if (names.codeRule == CodeRule::Typed) {
        gui::msgStop(QStringLiteral("Il Codice ") + codeText(proposed) +
                         QStringLiteral(" è già presente in archivio !\r") + names.singular +
                         QStringLiteral(" non salvato !"),
                     program().PRG_TIT, parent);
        return CodeCheck::Refused;
    }
    const xbase::Value code = nextCode(area, names.codeField, names.textCodes);
    // The buffer takes the new code, so the save that follows writes it; the message names both
    // the old code and the new one.
    buffers.set(buffer, code);
    gui::msgAlert(QStringLiteral("Il Codice ") + codeText(proposed) +
                      QStringLiteral(" è stato usato nel frattempo da un'altra postazione:\r") +
                      names.singular + QStringLiteral(" salvato con il Codice ") + codeText(code) +
                      QStringLiteral(" !"),
                  program().PRG_TIT, parent);
    return CodeCheck::Replaced;
}

bool copyBuffersBack(const QString &alias, WindowRecord &record)
{
    table::WorkArea *area = aliasArea(alias);
    // False when the alias is not open or no dialog has lent its buffers; otherwise whatever
    // storeTo returns.
    return area && record.buffers && record.buffers->storeTo(*area);
}

QString countCaption(const RegisterNames &names, qint64 count)
{
    // The picture puts in thousands separators, so 1234 is shown as "1.234".
    const QString number =
        xbase::Picture(u"@E 999,999,999").format(xbase::Value(double(count))).trimmed();
    const QString word = names.countWord.isEmpty() ? names.plural : names.countWord;
    return names.caption + QStringLiteral(" - [ ") + number + QLatin1Char(' ') + word +
           QStringLiteral(" ]");
}

qint64 liveRecordCount(const RegisterNames &names)
{
    // A separate opening, so the count does not depend on where the window's area stands or how it
    // is filtered.
    OpenTable opened = APRI_DB(names.table);
    return opened ? qint64(opened.area().visibleCount()) : 0;
}

bool setCountCaption(WindowRecord &record)
{
    const QString caption = countCaption(record.names, liveRecordCount(record.names));
    if (record.window)
        record.window->setWindowTitle(caption);
    // True even when the record has no window to set the caption on.
    return true;
}

} // namespace framework
