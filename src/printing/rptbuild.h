#pragma once

#include "printing/xreport.h"

#include <memory>

namespace printing {

// The report builder every list print uses: RPTBEGIN opens a build (builds nest), RPTADDCOLUMN
// adds a column to the report of the innermost build, RPTEND attaches the columns and closes it.
TXReport *RPTBEGIN(const QList<TextBlock> &aTitle, const QList<TextBlock> &aHeader,
                   const QList<TextBlock> &aFooter, const QList<QFont> &aFonts = {},
                   const QList<QPen> &aPens = {}, bool lSummary = false,
                   const QString &cRptFile = {}, const QString &cResName = {}, bool lPrint = false,
                   bool lPreview = false, const QString &cFile = {},
                   std::unique_ptr<TPrinter> oDevice = {}, const QString &cName = {},
                   const QString &cTitleAlign = {}, const QString &cHeaderAlign = {},
                   const QString &cFooterAlign = {});
// Requires: an open build.
TRColumn *RPTADDCOLUMN(const QList<TextBlock> &aTitle, double nCol, const QList<DataBlock> &aData,
                       int nSize, const QStringList &aPicture = {},
                       const NumberBlock &bDataFont = {}, bool lTotal = false,
                       const Condition &bTotalExpr = {}, const QString &cAlign = {},
                       bool lShadow = false, bool lGrid = false, int nPen = 1);
// Requires: an open build. The report is the caller's from now on.
std::shared_ptr<TXReport> RPTEND();

} // namespace printing
