#pragma once

// The setup tests' support: the shared data folder, modal answerer and readable Qt values.
#include "support/data_folder.h"
#include "support/modal_answerer.h"
#include "support/qt_print.h"
