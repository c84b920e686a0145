// Shows how one formula is understood: its folded text, its code and, when
// every name has a value, its value; bound the way a run binds.

#include <cstdio>
#include <iostream>

#include "app/study/InputCheck.h"
#include "cli/Commands.h"
#include "compiler/FormulaProbe.h"
#include "core/ExactNumber.h"
#include "core/Matrix.h"
#include "core/NumberText.h"
#include "engine/ModelVariables.h"
#include "platform/Cp1251.h"
#include "platform/Exceptions.h"

namespace {

const bool kFormulaRegistered = RegisterBatchOption(
    {"--formula", "TEXT", "разобрать и скомпилировать одну формулу, показать её значение и в векторной форме",
     TBatchMode::bmFormula, 60, [](TBatchRequest& request, const std::string& value) {
         // The mode selects the command; the text is kept as typed and converted to CP1251 when
         // the command runs.
         request.Mode = TBatchMode::bmFormula;
         request.FormulaText = value;
     }});

const bool kSetRegistered =
    RegisterBatchOption({"--set", "NAME=VALUE", "значение переменной (X V W Z P S Q K) или константы для --formula",
                         TBatchMode::bmFormula, 70, [](TBatchRequest& request, const std::string& value) {
                             // The first equals sign splits the text: X=1=2 gives the name X and
                             // the number 1=2, which is left to the field check below.
                             const std::size_t equals = value.find('=');
                             if (equals == std::string::npos)
                                 throw TUsageError("--set ждёт NAME=VALUE, а не «" + value + "»");
                             // The name is stored in CP1251, the encoding the formula text is also
                             // converted to, so the two can match. The number stays text until the
                             // command runs.
                             const std::string name = Utf8ToCp1251(value.substr(0, equals));
                             const std::string number = value.substr(equals + 1);
                             if (const auto warning = CheckIdentifierField(name, name))
                                 throw TUsageError(Cp1251ToUtf8(*warning));
                             if (const auto warning = CheckRealField(number, name, 0, 0, 0))
                                 throw TUsageError(Cp1251ToUtf8(*warning));
                             request.Settings.emplace_back(name, number);
                         }});

// True for a one-letter name equal to b in either letter case: x matches X, while x1 fails on its
// length. b must be an upper-case letter, since just a is raised.
bool SameLatinName(const std::string& a, const char* b) {
    return a.size() == 1 && std::toupper(static_cast<unsigned char>(a[0])) == b[0] && b[1] == 0;
}

// Two upper-case digits per byte with a space between: the bytes 10 and 255 give 0A FF. The array
// of four holds the two digits and the closing zero.
std::string HexBytes(const std::vector<uint8_t>& code) {
    std::string text;
    for (uint8_t byte : code) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", byte);
        text += (text.empty() ? "" : " ") + std::string(hex);
    }
    return text;
}

}  // namespace

// Binds the model cells and the --set constants, probes the formula once and prints what the probe
// filled in. A setting for a model cell writes into the shared ModelVariables, and nothing here
// restores the old value.
int RunFormulaCommand(const TBatchRequest& request) {
    TModelVariables& cells = ModelVariables();
    struct TModelCell {
        const char* Name;
        double* Cell;
    };
    const TModelCell model[] = {{"X", &cells.X}, {"V", &cells.V}, {"W", &cells.W}, {"Z", &cells.Z},
                                {"P", &cells.P}, {"S", &cells.S}, {"Q", &cells.Q}, {"K", &cells.K}};

    // The model cells (K: the step number) first, then the other names as constants: the run's binding order.
    std::vector<TProbeBinding> bindings;
    // Bindings start in the order of model, so index i means the same cell in both below;
    // constants must be appended after them. HasValue is set once a --set names the cell.
    for (const TModelCell& m : model) bindings.push_back({m.Name, m.Cell, false});
    TSSList constants;
    for (const auto& [name, number] : request.Settings) {
        const double value = TextToReal(number);
        bool isCell = false;
        for (std::size_t i = 0; i < std::size(model); ++i) {
            if (!SameLatinName(name, model[i].Name)) continue;
            *model[i].Cell = value;
            bindings[i].HasValue = isCell = true;
        }
        if (isCell) continue;
        auto* constant = new TScalar(name, value);
        constants.Add(constant);
        // The binding points into the scalar itself, so the scalar has to stay alive until
        // ProbeFormula returns.
        bindings.push_back({name, &constant->Value, true});
    }

    const TFormulaProbe probe = ProbeFormula(Utf8ToCp1251(request.FormulaText), bindings);
    if (!probe.Text.empty()) std::cout << "text: " << Cp1251ToUtf8(probe.Text) << '\n';
    if (!probe.Code.empty()) std::cout << "code: " << HexBytes(probe.Code) << '\n';
    if (probe.Value) {
        std::cout << "value: " << ExactNumberText(*probe.Value) << '\n';
        std::cout << "vector: "
                  << (probe.VectorValue ? ExactNumberText(*probe.VectorValue)
                                        : "векторная форма вернула бы значение точному движку")
                  << '\n';
    }
    // Text, code or value obtained before the failure is already on standard output; the failure
    // goes to standard error and makes the status 1.
    if (!probe.Failure.empty()) {
        std::cerr << Cp1251ToUtf8(probe.Failure) << '\n';
        return esFailed;
    }
    return esDone;
}
