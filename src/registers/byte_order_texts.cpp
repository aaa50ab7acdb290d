// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/byte_order_texts.h"

#include <array>

// Each entry names a control, the property it sets, and its text in Polish and then in English.
const std::vector<TranslatedText>& ByteOrderDialogTexts() {
    using P = TextProperty;
    // This local static is built on the first call only. The reference returned stays valid for
    // the rest of the program.
    static const std::vector<TranslatedText> texts = {
        {"ByteOrderDialog", P::Window, "Kolejność bajtów", "Byte order"},
        {"Label_ByteOrderHint", P::Caption,
         "Wybierz komórkę z wartością, którą powinno pokazywać urządzenie. Pod nazwą "
         "układu: kolejność bajtów / kolejność rejestrów.",
         "Pick the cell with the value the device should show. Below each layout's name: "
         "byte order / register order."},
        {"Label_SixteenBitNote", P::Caption,
         "WORD i INT: pierwszy rejestr, AB = bajty HI-LO, BA = bajty LO-HI; ich wybór nie "
         "zmienia kolejności rejestrów.",
         "WORD and INT: the first register, AB = bytes HI-LO, BA = bytes LO-HI; picking one "
         "leaves the register order as it is."},
        {"Button_ByteOrderOk", P::Caption, "OK", "OK"},
        {"Button_ByteOrderCancel", P::Caption, "Anuluj", "Cancel"},
    };
    return texts;
}

namespace {

using namespace ByteOrderMessages;

// Each entry gives a key, its Polish text and its English text. %1, %2 and %3 are filled in as
// listed beside each key in ByteOrderMessages. The array's size of 16 must equal the number of
// entries listed: with fewer, the trailing entries would be zero-filled, and with more it would
// not compile.
constexpr std::array<MessageEntry, 16> Table = {{
    {RawBytes, "Surowe bajty (2 rejestry od adresu %1):", "Raw bytes (2 registers from address %1):"},
    {Reading, "Odczyt z urządzenia %1...", "Reading from device %1..."},
    {ReadNow, "Odczytane teraz z urządzenia %1.", "Read now from device %1."},
    {HeldReply, "Łącze zamknięte: ostatnia odpowiedź urządzenia %1.",
     "Link closed: the last reply of device %1."},
    {NothingToShow, "Brak łącza i brak zapamiętanej odpowiedzi: nie ma czego pokazać.",
     "No link and no reply held: nothing to show."},
    {NoAnswer, "Urządzenie %1 nie odpowiedziało.", "Device %1 did not answer."},
    {ExceptionReply, "Urządzenie %1 odpowiedziało wyjątkiem %2 %3.",
     "Device %1 answered with exception %2 %3."},
    {BadReply, "Błędna odpowiedź urządzenia %1.", "Bad reply from device %1."},
    {SlaveLate, "Urządzenie %1 odpowiada z opóźnieniem; spróbuj ponownie.",
     "Device %1 is answering late; try again."},
    {LinkGone, "Łącze zostało zamknięte.", "The link was closed."},
    {CannotSend, "Tego odczytu nie można wysłać.", "This read cannot be sent."},
    {FirstRegisterOnly, "Znany jest tylko pierwszy rejestr: bez typów 32-bitowych.",
     "Only the first register is known: no 32-bit types."},
    {Exception1, "(niedozwolona funkcja)", "(illegal function)"},
    {Exception2, "(niedozwolony adres)", "(illegal data address)"},
    {Exception3, "(niedozwolona wartość)", "(illegal data value)"},
    {Exception4, "(błąd urządzenia)", "(device failure)"},
}};

} // namespace

// The span views a static constexpr array, so it stays valid for the program's lifetime.
std::span<const MessageEntry> ByteOrderMessages::Entries() {
    return Table;
}
