// SPDX-License-Identifier: GPL-3.0-or-later
#include "demo_config.h"

#include "app/demo_configuration.h"
#include "app/list_file.h"
#include "registers/register_lines.h"

#include <QFileInfo>

namespace {

struct DemoRegister {
    const char* name;
    int slave;
    int address;
    ValueType type;
    RegisterKind kind;
    ByteOrder bytes;
    WordOrder words;
    int decp;
    const char* unit;
    bool scaling = false;
    float offsetA = 0, coef = 1, offsetB = 0;
};

// Slaves 1 to 3 all serve the same map. Every text fits its value field
// (about nine characters of the field's font).
const DemoRegister Registers[] = {
    // 300 with one decimal: 30.0 °C
    {"Temperatura", 1, 0, ValueType::Word, RegisterKind::Holding, ByteOrder::HiLo, WordOrder::LoHi,
     1, "°C"},
    // the ramp 0..999, an input register: 0.0 .. 99.9 %
    {"Poziom", 1, 30, ValueType::Word, RegisterKind::Input, ByteOrder::HiLo, WordOrder::LoHi, 1,
     "%"},
    // the sine -10.00 .. 10.00, scaled (x + 10) * 0.25 + 1: 1.00 .. 6.00 bar
    {"Ciśnienie", 1, 31, ValueType::Int, RegisterKind::Holding, ByteOrder::HiLo, WordOrder::LoHi, 2,
     "bar", true, 10.0f, 0.25f, 1.0f},
    // the REAL sine: -100.0 .. 100.0 kW
    {"Moc", 1, 32, ValueType::Real, RegisterKind::Holding, ByteOrder::HiLo, WordOrder::LoHi, 1,
     "kW"},
    // seconds since the simulator started
    {"Czas pracy", 1, 34, ValueType::DWord, RegisterKind::Input, ByteOrder::HiLo, WordOrder::LoHi,
     0, "s"},
    // -1234 sent low byte first, two decimals: -12.34 mm
    {"Przesunięcie", 2, 3, ValueType::Int, RegisterKind::Holding, ByteOrder::LoHi, WordOrder::LoHi,
     2, "mm"},
    // 123456789 high word first, four decimals, x 0.0001: 1.2346 GJ
    {"Energia", 2, 6, ValueType::DWord, RegisterKind::Holding, ByteOrder::HiLo, WordOrder::HiLo, 4,
     "GJ", true, 0.0f, 0.0001f, 0.0f},
    // -123456789 with both orders swapped, four decimals, x 0.0001: -1.2346 N
    {"Siła", 2, 18, ValueType::DInt, RegisterKind::Input, ByteOrder::LoHi, WordOrder::HiLo, 4, "N",
     true, 0.0f, 0.0001f, 0.0f},
    // REAL 123456.0 sent low byte first, x 0.01: 1234.56 l
    {"Objętość", 3, 24, ValueType::Real, RegisterKind::Input, ByteOrder::LoHi, WordOrder::LoHi, 2,
     "l", true, 0.0f, 0.01f, 0.0f},
    // the largest WORD
    {"Licznik", 3, 28, ValueType::Word, RegisterKind::Holding, ByteOrder::HiLo, WordOrder::LoHi, 0,
     "szt"},
};

RegisterDefinition Definition(const DemoRegister& r) {
    RegisterDefinition reg;
    reg.Name = r.name;
    reg.Slave = r.slave;
    reg.Address = r.address;
    reg.ValType = static_cast<int32_t>(r.type);
    reg.WordCount = WordCountOf(reg.ValType);
    reg.Timeout = 20;
    reg.RegType = static_cast<uint8_t>(r.kind);
    reg.ByteOrder = static_cast<uint8_t>(r.bytes);
    reg.RegsOrder = static_cast<uint8_t>(r.words);
    reg.Unit = r.unit;
    reg.Decp = static_cast<uint8_t>(r.decp);
    reg.ScalingEnable = r.scaling ? 1 : 0;
    reg.OffsetA = r.offsetA;
    reg.Coef = r.coef;
    reg.OffsetB = r.offsetB;
    return reg;
}

} // namespace

ProgramSettings DemoSettings(const QString& devicePath) {
    ProgramSettings s;
    // 115200 baud as run-telmaro.sh starts the simulator; the demo project's
    // plant (demo_project.h) shown at start.
    UseDemoBus(s, devicePath);
    for (const DemoRegister& r : Registers)
        s.List.Append(BuildRegisterLines(Definition(r)));
    return s;
}

bool WriteDemoConfig(const QString& configPath, const QString& devicePath, QString& message) {
    if (QFileInfo::exists(configPath)) {
        message = QStringLiteral("%1 exists already").arg(configPath);
        return false;
    }
    const ProgramSettings settings = DemoSettings(devicePath);
    FileResult written = SaveListFile(configPath, settings);
    if (written.Ok) written = WriteProgramSettings(configPath, settings);
    message = written.Message();
    return written.Ok;
}

bool WriteDemoList(const QString& listPath, QString& message) {
    if (QFileInfo::exists(listPath)) {
        message = QStringLiteral("%1 exists already").arg(listPath);
        return false;
    }
    ProgramSettings settings = DemoSettings(QString());
    settings.AutoConnect = false;
    settings.AutoStartVisualisation = false;
    const FileResult written = SaveListFile(listPath, settings);
    message = written.Message();
    return written.Ok;
}
