// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/write_messages.h"

#include <array>

namespace {

// Exception meanings sit at ExceptionMeaning plus the code: codes 1 to 6, 8, 10 and 11 give keys
// 101 to 106, 108, 110 and 111. Codes 7 and 9, and any code above 11, have no entry, so Text
// returns empty for them. UnknownException has its own key, 99. A new key must stay out of 100 to
// 111, and the array's count must grow with every entry added. The placeholders of each text
// follow the order its key's comment gives, e.g. ReadBackDiffers takes the name, then what came
// back, then what was written. NotAllowed quotes the write switch by name, so its wording has to
// match that switch's caption in both languages. The Polish texts use „ ” where the English ones
// use plain double quotes.
constexpr std::array<MessageEntry, 33> WriteEntries{{
    {WriteMessages::Caption, "Zapisz wartość", "Write value"},
    {WriteMessages::NotHolding,
     "Zapisać można tylko rejestr typu HOLDING (funkcja 3).",
     "Only a holding register (function 3) can be written."},
    {WriteMessages::NotAllowed,
     "Ten rejestr nie pozwala na zapis: zaznacz „Zapis dozwolony” w jego ustawieniach.",
     "This register does not allow writing: tick \"Writing allowed\" in its settings."},
    {WriteMessages::NotPolled, "Wiersz tego rejestru na liście jest błędny.",
     "A line of this register in the list is wrong."},
    {WriteMessages::NotNumber, "„%1” nie jest liczbą.", "\"%1\" is not a number."},
    {WriteMessages::NotFinite, "Wartość nie jest liczbą skończoną (NaN lub nieskończoność).",
     "The value is not a finite number (NaN or infinity)."},
    {WriteMessages::BelowLimit, "Wartość jest poniżej dolnej granicy zapisu (%1).",
     "The value is below the lower write limit (%1)."},
    {WriteMessages::AboveLimit, "Wartość jest powyżej górnej granicy zapisu (%1).",
     "The value is above the upper write limit (%1)."},
    {WriteMessages::NoInverse,
     "Współczynnik skalowania wynosi 0: wartości nie da się przeliczyć na rejestr.",
     "The scaling factor is 0: the value cannot be turned back into the register."},
    {WriteMessages::OutOfRange, "Wartość nie mieści się w zakresie typu %1.",
     "The value does not fit the range of the type %1."},
    {WriteMessages::Pending, "Zapis do rejestru %1 jeszcze trwa.",
     "A write to the register %1 is still under way."},
    {WriteMessages::NotConnected, "Brak połączenia z konwerterem: nic nie wysłano.",
     "Not connected to the converter: nothing was sent."},
    {WriteMessages::NoRegister, "Tego rejestru nie ma już na liście.",
     "This register is no longer in the list."},
    {WriteMessages::Written, "%1: zapisano %2.", "%1: written %2."},
    {WriteMessages::ReadBackDiffers,
     "%1: urządzenie potwierdziło zapis, ale odczytano %2 zamiast %3.",
     "%1: the device confirmed the write, but %2 was read back instead of %3."},
    {WriteMessages::ExceptionReply, "%1: urządzenie odrzuciło zapis, wyjątek %2 (%3).",
     "%1: the device refused the write, exception %2 (%3)."},
    {WriteMessages::NoAnswer, "%1: brak odpowiedzi w ciągu %2 ms; zapis niepotwierdzony.",
     "%1: no answer within %2 ms; the write is not confirmed."},
    {WriteMessages::BadReply,
     "%1: odpowiedź nie potwierdza zapytania (błędna ramka); zapis niepotwierdzony.",
     "%1: the reply does not confirm the request (a bad frame); the write is not confirmed."},
    {WriteMessages::LinkBroken,
     "%1: połączenie przerwane w trakcie zapisu; zapis nie zostanie ponowiony.",
     "%1: the link broke during the write; the write is not retried."},
    {WriteMessages::ReadBackFailed,
     "%1: urządzenie potwierdziło zapis, ale odczyt kontrolny się nie udał: %2",
     "%1: the device confirmed the write, but reading it back failed: %2"},
    {WriteMessages::SlaveHeld,
     "%1: urządzenie wciąż nie odpowiadało na wcześniejsze zapytanie; nic nie wysłano.",
     "%1: the device was still not answering an earlier request; nothing was sent."},
    {WriteMessages::ExceptionMeaning + 1, "niedozwolona funkcja", "illegal function"},
    {WriteMessages::ExceptionMeaning + 2, "niedozwolony adres danych", "illegal data address"},
    {WriteMessages::ExceptionMeaning + 3, "niedozwolona wartość danych", "illegal data value"},
    {WriteMessages::ExceptionMeaning + 4, "błąd urządzenia", "server device failure"},
    {WriteMessages::ExceptionMeaning + 5, "przyjęto, trwa wykonywanie", "acknowledged, in progress"},
    {WriteMessages::ExceptionMeaning + 6, "urządzenie zajęte", "server device busy"},
    {WriteMessages::ExceptionMeaning + 8, "błąd parzystości pamięci", "memory parity error"},
    {WriteMessages::ExceptionMeaning + 10, "bramka: ścieżka niedostępna",
     "gateway path unavailable"},
    {WriteMessages::ExceptionMeaning + 11, "bramka: urządzenie docelowe nie odpowiada",
     "gateway target device failed to respond"},
    {WriteMessages::UnknownException, "nieznany kod", "unknown code"},
    {WriteMessages::MonitorLine, "ZAPIS %1 = %2: %3", "WRITE %1 = %2: %3"},
    {WriteMessages::LogFailed, "Nie można dopisać do dziennika zapisów %1: %2",
     "Cannot append to the write log %1: %2"},
}};

} // namespace

// The span points into the namespace-scope constexpr array, so it stays valid for the whole run; a
// MessageTable built on it holds the span only and searches it on each Text call.
std::span<const MessageEntry> WriteMessages::Entries() {
    return WriteEntries;
}
