/*
 * Composes the Russian messages and labels for deriving the structural functions. Literals pass
 * through Cp1251 and are joined to plain ASCII names and numbers; a caller's message is appended
 * unchanged, so it must already be in code page 1251. Messages about one derived formula share the
 * opening built by Derived, which names the function and the method.
 */
#include "app/study/DerivationTexts.h"

#include "compiler/RegisterArrangement.h"
#include "platform/Cp1251.h"
#include "platform/IniFile.h"

namespace {

// "Выведенная формула tau(z, P) (метод «Сигма-точки»)"
std::string Derived(int index, const TDerivation& derivation) {
    return Cp1251("Выведенная формула ") + StructureFunctionName(index) + Cp1251(" (метод «") +
           DerivationLabel(derivation) + Cp1251("»)");
}

}  // namespace

std::string DerivationMethodLabel(TDerivationMethod method) {
    switch (method) {
        case dmLinear: return Cp1251("Линеаризация");
        case dmUnscented: return Cp1251("Сигма-точки");
        // Leaves the switch for the final return, so the function returns a string on every path.
        case dmGaussHermite: break;
    }
    return Cp1251("Гаусс — Эрмит");
}

std::string DerivationLabel(const TDerivation& derivation) {
    std::string label = DerivationMethodLabel(derivation.Method);
    // Nodes is read only for this method; the other labels ignore it.
    if (derivation.Method == dmGaussHermite) label += ", M = " + std::to_string(derivation.Nodes);
    return label;
}

std::string StructureFunctionName(int index) {
    static const char* const names[] = {"tau(z, P)", "theta(z, P)", "h(s, Q)", "F(s, Q)", "G(s, Q)"};
    // No range check: index must lie between fiTau and fiG. For example, fiTau + 2 gives "h(s,
    // Q)".
    return names[index - fiTau];
}

std::string CellNamedConstantText(const std::string& name) {
    return Cp1251("Постоянная ") + name +
           Cp1251(
               " названа так же, как аргумент структурных функций (z, P, s, Q): выведенные формулы читали бы её "
               "вместо аргумента. Переименуйте постоянную.");
}

std::string SystemFormulaText(int index, const std::string& message) {
    // Any index other than fiObject is reported as b(X, W).
    return Cp1251("Структурные функции не выведены: ошибка в формуле ") + (index == fiObject ? "a(X, V)" : "b(X, W)") +
           ": " + message;
}

std::string DerivationFaultText(int index, const TDerivation& derivation, const std::string& message) {
    return Derived(index, derivation) + Cp1251(" не получена: ") + message;
}

std::string UnwritableNumberText(int index, const TDerivation& derivation) {
    return Derived(index, derivation) + Cp1251(" содержит число, которое нельзя записать в формуле.");
}

std::string TooManyRegistersText(int index, const TDerivation& derivation, int registers) {
    return Derived(index, derivation) + Cp1251(" требует ") + std::to_string(registers) +
           Cp1251(" регистров сопроцессора, а их ") + std::to_string(kX87Registers) +
           Cp1251("; упростите уравнения системы.");
}

std::string TooLongText(int index, const TDerivation& derivation, std::size_t length) {
    // The length is the caller's count; a character takes one byte in code page 1251, so a
    // string's size can be quoted as characters.
    std::string text = Derived(index, derivation) + Cp1251(" длиннее ") + std::to_string(TIniFile::kMaxValueLength) +
                       Cp1251(" символов (") + std::to_string(length) + Cp1251("): файл исследования её не сохранит.");
    // Advises a smaller M only where one exists: not at the minimum node count, nor for methods
    // without M.
    if (derivation.Method == dmGaussHermite && derivation.Nodes > kMinHermiteNodes)
        text += Cp1251(" Возьмите меньшее M.");
    return text;
}
