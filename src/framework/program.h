#pragma once

#include "platform/xbase/date.h"

#include <QElapsedTimer>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QStatusBar;

class QMainWindow;
class QMdiArea;

namespace gui {
class TBar;
}

namespace framework {

// The public program state every part of the program reads by name. Created by PRG_INIT and
// MAIN, reset in part by PRG_DEF at every resize of the frame. Read it through program().
struct Program
{
    // Folders, screen and date (PRG_INIT).
    QString PRG_DIR; // folder of the executable, ending in '/'
    QString PRG_ARC; // the data folder shown in the message bar: the current folder
    int PRG_WDT = 0; // desktop width and height in pixels
    int PRG_HGH = 0;
    xbase::Date PRG_DATA; // the system date at start-up

    // Titles (MAIN).
    QString PRG_VER;
    QString PRG_NAM;
    QString PRG_TIT;
    QString PRG_MSG;

    // Windows and pictures; the windows are owned by Qt's parent chain.
    QPointer<QMainWindow> OMAINWIN;
    QIcon OMAINICO;
    QPixmap OMAINBMP; // null unless "SFONDO.BMP" is in PRG_DIR
    QPointer<gui::TBar> OMAINBAR;
    QPointer<QLabel> OMAINDATA;
    QPointer<QStatusBar> OMAINMSG;

    // Heights of dialog labels and edit fields, and the shared fonts.
    int SAY_H = 0;
    int GET_H = 0;
    QFont OBARFNT;
    QFont OBTNFNT;
    QFont OBRWFNT;
    QFont OELEFNT;
    QFont OSAYFNT;
    QFont OGETFNT;

    // Display pictures.
    QString PC_COD;
    QString PC_COL;
    QString PZ_COL;
    QString PC_QTA;
    QString PZ_QTA;
    QString PC_PU;
    QString PZ_PU;
    QString PC_COS;
    QString PZ_COS;
    QString PC_IMP;
    QString PZ_IMP;
    QString PC_IMP9;

    // Month and quarter names.
    QStringList MESE_A;
    QStringList TRIM_A;

    // Bounds of the child-window area: top, left, bottom, right (PRG_DEF).
    int PRG_1 = 0;
    int PRG_2 = 0;
    int PRG_3 = 0;
    int PRG_4 = 0;

    // Whether "GUIDA.CHM" was in PRG_DIR at start: the "?" menu offers help only then.
    bool helpFile = false;
    // Running since PRG_INIT; the error report gives the time from start.
    QElapsedTimer started;
};

// The one program state of the process.
Program &program();

// Replaces the program state with a fresh, empty one (tests start from it).
void resetProgram();

// The area of the frame's child windows; nullptr while there is no frame.
QMdiArea *childWindowArea();

// Closes every child window of the frame (each closes its tables) before an operation that
// needs the tables free ("Verifica Archivi", the deletion of a customer's jobs). By default the
// frame's child-window area closes them all; tests may put their own.
std::function<void()> &childWindowCloser();

} // namespace framework
