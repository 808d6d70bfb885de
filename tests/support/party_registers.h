#pragma once

#include "framework/program.h"
#include "masterdata/archivi.h"
#include "masterdata/clienti.h"
#include "masterdata/fornito.h"
#include "platform/gui/meter.h"

#include <QString>

// The customer and supplier tables made by their creators and rebuilders, both registers
// declared, under the program's title and code picture.
inline void makePartyRegisters()
{
    framework::program().PRG_TIT = QStringLiteral("Mureno");
    framework::program().PC_COD = QStringLiteral("@E 999,999");
    masterdata::CLI_DB();
    masterdata::FOR_DB();
    gui::MeterLabel label;
    gui::Meter meter;
    masterdata::CLI_IDX(label, meter);
    masterdata::FOR_IDX(label, meter);
    masterdata::declareRegister(masterdata::customers());
    masterdata::declareRegister(masterdata::suppliers());
}
