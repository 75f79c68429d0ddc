#pragma once
// Where a phone sends the delivery reports it receives (AT+CNMI's <ds>):
// the choice for a job that waits for them, and the setting it leaves
// behind. Pure: it reads the phone's answers and writes commands.
//
// A job prefers ds=1: "+CDS" carries the whole report to the line. Else
// ds=2: the phone stores the report and says where ("+CDSI: mem,index").
// On leaving, ds=2 (or 0, the phone's own keeping) so that reports that
// come later are stored rather than routed to a line nobody reads. The mode
// must hand results over (1 or 2; 2 buffers them while a command runs).
// AT+CSMS stays at service 0, under which no report needs AT+CNMA.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace corvane::at {

struct ReportRouting
{
    int ds = 0;          // 1 "+CDS", 2 "+CDSI"; 0 when the phone offers neither: nothing is routed
    QByteArray enter;    // the AT+CNMI command for the job; empty with ds 0
    QByteArray leave;    // the AT+CNMI command for leaving; empty when nothing is to change
};

// The values of one group of a test answer: "(0-2)", "(0,2)", "1", "(0-1,3)".
QList<int> offeredValues(QByteArrayView group);

// offered: the "+CNMI: (..),(..),.." line of AT+CNMI=?; current: the
// "+CNMI: m,mt,bm,ds,bfr" line of AT+CNMI? (empty when the phone gave none:
// the values it keeps are then left out of the commands).
ReportRouting chooseReportRouting(QByteArrayView offered, QByteArrayView current);

// The first storage of an AT+CPMS? answer ("+CPMS: \"SM\",3,30,..."): "SM".
QByteArray readingStorage(QByteArrayView answer);

} // namespace corvane::at
