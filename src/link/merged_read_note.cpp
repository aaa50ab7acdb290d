// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/merged_read_note.h"

#include <string>

void BuildMergedReadNote(std::string& out, const MergedReads::Note& note, Language language) {
    const bool english = language == Language::English;
    // The address range is inclusive: address 100 with 4 words reads 100–103. English gives the
    // English text; every other language gets the Polish one.
    const std::string what = "(slave " + std::to_string(note.slave) + ", " +
                             (english ? "function " : "funkcja ") + std::to_string(note.function) +
                             ", " + (english ? "addresses " : "adresy ") +
                             std::to_string(note.address) + "–" +
                             std::to_string(note.address + note.wordCount - 1) + ")";
    // assign() replaces whatever `out` held, so one buffer can be reused for each note.
    out.assign(note.name);
    out.append(": ");
    // A nonzero exception is a refusal; 0 stands for silence, when a single read answered during
    // the trial.
    if (note.exception != 0) {
        const std::string code = std::to_string(note.exception);
        out.append(english ? "merged read " + what + " refused with exception " + code
                           : "odczyt łączony " + what + " odrzucony wyjątkiem " + code);
    } else {
        out.append(english ? "no reply to the merged read " + what +
                                 " while single reads are answered"
                           : "brak odpowiedzi na odczyt łączony " + what +
                                 ", a odczyty pojedyncze są odbierane");
    }
    out.append(english ? "; the registers of this group are read one by one from now on."
                       : "; rejestry tej grupy są odtąd odczytywane pojedynczo.");
}
