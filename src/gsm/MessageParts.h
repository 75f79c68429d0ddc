#pragma once
// How a message is cut into SMS: the single-message rule, the concatenation
// parts, the data coding schemes and the TPDU length for AT+CMGS. The encoder
// and the senders both use these, so the part count and the parts never disagree.

#include "gsm/NationalLanguage.h"

#include <QList>
#include <QString>
#include <QtGlobal>

namespace corvane::gsm {

// The characters an SMS and a part hold are gsm::partSizes (PartCount.h).
inline constexpr int MaxSingleTpduOctets = 153;

// 0x00 default alphabet, 0x10 default class 0, 0x08 UCS2, 0x18 UCS2 class 0.
int dataCodingScheme(bool flash, bool unicode);


// Concatenation parts, in order. 7-bit: slices of the text as it is sent
// (delivered7BitText) of at most 152 septets, never splitting an escape from
// its extension character. UCS2: slices of the message of at most 66 units,
// never splitting a surrogate pair. An empty message gives one empty part.
QList<QString> splitIntoParts(const QString &message, bool unicode, ShiftTables tables = {});

// UCS2 pieces of at most unitsPerPiece UTF-16 units; a surrogate pair is
// never split. An empty message gives one empty piece.
QList<QString> splitByUnits(const QString &message, int unitsPerPiece);

// Slices of the text as it is sent in 7-bit, of at most septetsPerPiece
// septets (an extension character counts two, and is never cut from its
// escape). An empty message gives one empty piece.
QList<QString> splitBySeptets(const QString &message, int septetsPerPiece, ShiftTables tables = {});

// True when the message goes as one SMS: at most 160 septets (7-bit) or 70
// units (UCS2) and a TPDU of at most 153 octets as EncodePDU builds it.
bool fitsInOneMessage(const QString &message, const QString &number, const QString &smsc,
                      bool flash, bool unicode, ShiftTables tables = {});

// The tables of the language that carry the message best: fewest characters
// that arrive otherwise, then fewest SMS (gsm::partCount, phone route), then
// fewest septets; the default tables first on a tie.
ShiftTables bestShiftTables(const QString &message, NationalLanguage language);

// Octets after the service-centre field of an encoded PDU (the n of AT+CMGS=n),
// for the sender and the virtual phone alike; -1 when the text is not whole
// hexadecimal octets or too short to hold its service-centre field.
int tpduLength(const QString &pduHex);

// Concatenation references: each concatenated message takes the next value of
// a 16-bit counter that starts at a random value. Tests set it here.
void setNextConcatReference(quint16 reference);
quint16 takeConcatReference();

} // namespace corvane::gsm
