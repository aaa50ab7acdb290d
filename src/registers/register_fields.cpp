// SPDX-License-Identifier: GPL-3.0-or-later
#include "registers/register_fields.h"

#include "numbers/number_format.h"
#include "numbers/number_parse.h"
#include "registers/register_lines.h"

FieldRefusal StoreRegisterFields(const RegisterFieldInput& in, RegisterDefinition& target) {
    int32_t address = 0;
    // With AddressHexDigits the digits are read as hexadecimal even without a prefix; on this
    // refusal nothing has been stored yet.
    if (!ParseInt32(QStringView(in.AddressText), address, in.AddressHexDigits))
        return FieldRefusal::AddressNotNumber;
    target.Address = address; // any number: the device decides what it has

    int32_t timeout = 0;
    if (!ParseInt32(QStringView(in.TimeoutText), timeout)) return FieldRefusal::TimeoutNotNumber;
    // 1000 ms is accepted and 1001 is refused; there is no lower bound.
    if (timeout > MaxRegisterTimeout) return FieldRefusal::TimeoutTooLong;
    target.Timeout = timeout; // 0 and below only shorten the wait to its fixed part

    target.Slave = in.Slave;
    target.ValType = in.ValTypeIndex;
    target.ValTypeText = in.ValTypeText.toStdString();
    // Combo item 0 becomes function code 3 and item 1 becomes code 4; -1 (none chosen) or any
    // other index keeps the RegType already in `target`.
    if (in.RegTypeIndex == 0)
        target.RegType = static_cast<uint8_t>(RegisterKind::Holding);
    else if (in.RegTypeIndex == 1)
        target.RegType = static_cast<uint8_t>(RegisterKind::Input);
    target.ByteOrder = static_cast<uint8_t>(in.ByteOrderIndex);
    target.RegsOrder = static_cast<uint8_t>(in.RegsOrderIndex);

    // The length is checked first, so the padding below is at least one blank: "Temp" is stored as
    // "Temp" plus 13 blanks, and a 16-character name gets one blank.
    if (in.Name.size() > MaxRegisterNameLength) return FieldRefusal::NameTooLong;
    if (in.Name.isEmpty()) return FieldRefusal::NameEmpty;
    // Blanks only is a name too: the user may want an unnamed field.
    target.Name =
        (in.Name + QString(PaddedNameLength - in.Name.size(), QLatin1Char(' '))).toStdString();

    target.Unit = in.Unit.toStdString();
    target.Decp = static_cast<uint8_t>(in.DecpIndex);
    target.ScalingEnable = in.Scaling ? 1 : 0;
    return FieldRefusal::None;
}

ScalingFieldReading ReadScalingText(const QString& text, uint8_t decimals, float maximum,
                                    float minimum, char separator) {
    using Result = ScalingFieldReading::Result;
    // A default reading: What is Empty, Value is 0 and Text is empty.
    if (text.isEmpty()) return {};
    if (separator == 0) separator = DefaultDecimalSeparator();

    // Users type either separator whatever their locale says.
    QString normalised = text;
    // With a full stop as the separator, commas become full stops; with any other separator, full
    // stops become that separator, so under ',' the text "1.5" is read as "1,5".
    if (separator == '.')
        normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    else
        normalised.replace(QLatin1Char('.'), QLatin1Char(separator));

    ScalingFieldReading reading;
    if (!ParseFloat(QStringView(normalised), reading.Value, separator)) {
        reading.What = Result::NotNumber;
        return reading;
    }
    reading.What = Result::Stored;
    // With the editors' range, 1500000 is stored as 999999 and reported as Clamped.
    if (reading.Value > maximum) {
        reading.Value = maximum;
        reading.What = Result::Clamped;
    } else if (reading.Value < minimum) {
        reading.Value = minimum;
        reading.What = Result::Clamped;
    }
    // The text is made from the clamped value, so the field shows what was actually stored.
    reading.Text = QString::fromStdString(
        FormatGeneralNumber(static_cast<double>(reading.Value), decimals, separator));
    return reading;
}
