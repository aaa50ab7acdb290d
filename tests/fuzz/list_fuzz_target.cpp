// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz/list_fuzz_target.h"

#include "app/list_file.h"

#include <QByteArray>

namespace {

std::string Text(const QString& s) {
    return s.toStdString();
}

// Lines the program builds must read back, and building from what was read
// must give the same lines again (an edit-save cycle changes nothing). The
// name rule cuts at a fixed distance from the bracket, which holds for the
// names the editors allow (16 characters) and slave numbers of up to four
// characters; a hand-typed longer name or slave is read as it always was.
std::string CheckLinesAreStable(const RegisterDefinition& reg, char separator) {
    QString name = QString::fromStdString(reg.Name);
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.size() > 16 || QString::number(reg.Slave).size() > 4) return {};
    const RegisterLineGroup first = BuildRegisterLines(reg, separator);
    RegisterDefinition again;
    RegisterLineError error;
    if (!ParseRegisterLines(first, again, separator, &error))
        return "built lines do not read back: " + Text(error.Message());
    const RegisterLineGroup second = BuildRegisterLines(again, separator);
    for (size_t k = 0; k < first.size(); ++k)
        if (first[k] != second[k])
            return "line " + std::to_string(k) + " changed: '" + Text(first[k]) + "' -> '" +
                   Text(second[k]) + "'";
    return {};
}

std::string CheckRebuild(const RegisterList& list, char separator) {
    RegisterTable table;
    const RebuildResult result = RebuildRegisterTable(list, table, separator);
    if (result.Count != table.Count || table.Count > list.RegisterCount() ||
        table.Count > RegisterTable::Capacity)
        return "bad Count " + std::to_string(table.Count);
    // A bad line costs only its own register: every register keeps its slot.
    if (table.Count != std::min(list.RegisterCount(), RegisterTable::Capacity))
        return "Count stops short";
    int notPolled = 0, firstNotPolled = -1;
    for (int k = 0; k < table.Count; ++k)
        if (table.Registers[static_cast<size_t>(k)].NotPolled) {
            ++notPolled;
            if (firstNotPolled < 0) firstNotPolled = k;
        }
    if (notPolled != result.NotPolled || result.Ok() != (notPolled == 0))
        return "slots marked not polled disagree with the error";
    if (!result.Ok()) {
        const RegisterLineError& e = *result.Error;
        static constexpr int numericLines[] = {1, 2, 4, 9, 10, 11, 12};
        if (e.Register != firstNotPolled ||
            std::find(std::begin(numericLines), std::end(numericLines), e.Line) ==
                std::end(numericLines))
            return "error names register " + std::to_string(e.Register) + " line " +
                   std::to_string(e.Line);
        if (e.LineText != list.Line(e.Register, e.Line)) return "error quotes another line";
    }
    for (int k = 0; k < table.Count; ++k) {
        const RegisterDefinition& r = table.Registers[static_cast<size_t>(k)];
        if (r.NotPolled) continue;
        if (r.WordCount != WordCountOf(r.ValType) || r.RegType < 1 || r.RegType > 4 ||
            r.ByteOrder > 1 || r.RegsOrder > 1 || r.ScalingEnable > 1)
            return "field outside its codes in slot " + std::to_string(k);
        if (std::string failure = CheckLinesAreStable(r, separator); !failure.empty())
            return failure;
    }
    return {};
}

} // namespace

std::string CheckListInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The INI text is stable once read: reading what was written gives it again.
    const IniFile ini = IniFile::FromBytes(bytes);
    const QString text = ini.ToText();
    if (IniFile::FromText(text).ToText() != text) return "INI text not stable";

    // The list part, with both separators.
    ProgramSettings settings;
    const ListFileCounts counts = ReadListFile(ini, settings);
    if (counts.RegistersInFile < 0 || counts.LeftOut < 0 || counts.Missing < 0 ||
        int64_t(settings.List.RegisterCount()) + counts.LeftOut + counts.Missing !=
            counts.RegistersInFile ||
        settings.List.RegisterCount() > RegisterList::Capacity)
        return "register counts do not add up";
    if (settings.MaxReadFreq < -1 || settings.MaxReadFreq >= MaxReadFreqItemCount ||
        settings.Baudrate < -1 || settings.Baudrate >= BaudrateItemCount)
        return "item index outside its list";
    for (const char separator : {'.', ','})
        if (std::string failure = CheckRebuild(settings.List, separator); !failure.empty())
            return failure;

    // Writing the list back keeps the program keys and reads back the same list.
    ProgramSettings programBefore;
    ReadProgramSettings(ini, programBefore);
    IniFile written = ini;
    WriteListFile(written, settings);
    ProgramSettings programAfter;
    ReadProgramSettings(written, programAfter);
    programAfter.AutoConnect = programBefore.AutoConnect; // list keys too, rewritten on purpose
    programAfter.AutoStartVisualisation = programBefore.AutoStartVisualisation;
    if (!(programAfter == programBefore)) return "saving the list changed a program key";
    ProgramSettings reread;
    ReadListFile(IniFile::FromText(written.ToText()), reread);
    if (!(reread.List == settings.List)) return "list not the same after a save";

    // The raw input as register lines, 14 to a register, straight into the parser.
    RegisterList raw;
    RegisterLineGroup group;
    int line = 0;
    for (const QString& l : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        group[static_cast<size_t>(line++)] = l;
        if (line == RegisterLineCount) {
            if (!raw.Append(group)) break;
            line = 0;
        }
    }
    for (const char separator : {'.', ','})
        if (std::string failure = CheckRebuild(raw, separator); !failure.empty()) return failure;
    return {};
}
