#pragma once

#include "platform/xbase/value.h"

#include <QFile>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <set>

namespace printing {

// Cell attributes of the Excel 2.x worksheet: the three bytes after a cell's coordinates.
struct XlsAttributes
{
    bool hidden = false;
    bool locked = false;
    int font = 0;   // 0 the fixed Arial 10, 1..3 the first registered fonts; higher gives 3
    int format = 0; // 0 "General", n the n-th registered format
    bool shaded = false;
    int border = 0; // 8 left, 16 right, 32 top, 64 bottom
    int align = 0;  // 0 general, 1 left, 2 centre, 3 right
};

// Excel 2.x (BIFF2) worksheet writer. New() writes the prologue from the process-wide font and
// format registries; cells and display records follow in call order; End() writes page breaks,
// protection and EOF, closes the file and may open it with its registered application.
// Unlike the original writer it reports a file that could not be created or written: ok() turns
// false and End() returns false.
class TFileXLS final
{
public:
    TFileXLS(const QString &cName = {}, bool autoCalc = true, int iterations = 0,
             bool lProtect = false, bool lAutoexec = false, QWidget *oWnd = nullptr);
    TFileXLS(const TFileXLS &) = delete;
    TFileXLS &operator=(const TFileXLS &) = delete;
    ~TFileXLS();

    const QString &cName() const { return m_name; }
    bool ok() const { return m_ok; }
    bool isOpen() const { return m_file.isOpen(); }

    // Writes the closing records and closes the file; true when every byte was written. With
    // lAutoexec the file is then opened with the application registered for it.
    bool End();
    void SetDisplay(int top = 0, int left = 0, int bottom = 200, int right = 300,
                    bool hidden = false, bool formulas = false, bool gridlines = true,
                    bool headers = true, bool noZeros = false);
    void _Col(int first, int last = 0, double width = 10.71, bool hidden = false);
    void Blank(int row, int col, const XlsAttributes &a = {});
    void Number(int row, int col, double value, const XlsAttributes &a = {});
    void String(int row, int col, const QString &text, const XlsAttributes &a = {});
    void _Date(int row, int col, const xbase::Date &date, const XlsAttributes &a = {});
    void Boolean(int row, int col, bool value, const XlsAttributes &a = {});
    // By the value's type: number, text, date, logical, or a blank cell for nil.
    void Say(int row, int col, const xbase::Value &value, const XlsAttributes &a = {});
    // kind "HORIZONTAL" (rows) or "VERTICAL" (columns); other kinds are ignored.
    void AddBreak(const QList<int> &numbers, const QString &kind = QStringLiteral("HORIZONTAL"));

    // How a finished file is opened (the desktop's xdg-open unless replaced); returns the one
    // it replaces.
    using Opener = std::function<bool(const QString &)>;
    static Opener setOpener(Opener opener);

private:
    void record(quint16 id, const QByteArray &data);
    QByteArray coords(int row, int col, const XlsAttributes &a) const;

    QString m_name;
    QFile m_file;
    QPointer<QWidget> m_window;
    bool m_protect = false;
    bool m_autoexec = false;
    bool m_ok = true;
    std::set<int> m_hBreaks;
    std::set<int> m_vBreaks;
};

// A font in the process-wide registry, returning its 1-based number.
int XLSFONT(const QString &face = QStringLiteral("Arial"), int size = 10, bool bold = false,
            bool italic = false, bool underline = false, bool strikeout = false);
// A number format in the process-wide registry, returning its 1-based number.
int XLSFORMAT(const QString &format = QStringLiteral("0"));
// Whole and from 0 to 65535.
bool LINTEGER(double value);
// Empties both registries: only for tests, which need a known start.
void resetXlsRegistries();

// Excel serial day of a date: days from 1 January 1900 plus 2.
int xlsSerialDay(const xbase::Date &date);

} // namespace printing
