/*
 * Derives the texts of the five structural functions from the study's object and measurement
 * formulas. DeriveStructure parses those two, lets the chosen method build five trees, and passes
 * each tree through Written, which simplifies it, writes it out and checks the text by parsing it
 * again. The first refusal ends the work, so a result holds either formulas or a reason.
 * DerivationFromName turns a method's name into the value that selects the method.
 */
#include "app/study/StructureDerivation.h"

#include <memory>

#include "app/study/DerivationMethods.h"
#include "app/study/DerivationTexts.h"
#include "compiler/DerivedFormulaText.h"
#include "compiler/ExpressionAnalyzer.h"
#include "compiler/RegisterArrangement.h"
#include "compiler/TermServices.h"
#include "compiler/TermSimplification.h"
#include "core/Matrix.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

namespace {

constexpr const char* kLinear = "linear";
constexpr const char* kUnscented = "unscented";
constexpr const char* kGaussHermite = "gauss-hermite";

// The cells the structural functions read, as the derived formulas name them.
constexpr const char* kCellNames[] = {"z", "P", "s", "Q"};

std::optional<std::string> CellNamedConstant(const TSSList& constants) {
    for (int i = 0; i < constants.Count(); ++i) {
        // Entries of the list that are not scalars are passed over. The refusal quotes the
        // constant's own spelling, which may differ from the cell's.
        const auto* scalar = dynamic_cast<const TScalar*>(constants.Items(i));
        if (!scalar) continue;
        for (const char* cell : kCellNames)
            if (SameVariableName(scalar->Name(), cell)) return CellNamedConstantText(scalar->Name());
    }
    return std::nullopt;
}

// One derived tree to its text, or the refusal.
std::string Written(TTermHolder& tree, int index, const TDerivation& derivation, bool limitLength,
                    std::string& refusal) {
    try {
        // Folding constants carries out real arithmetic, so it can fault. The fault becomes a
        // refusal that names the formula.
        SimplifyTerm(tree.Node);
    } catch (const EMathError& fault) {
        refusal = DerivationFaultText(index, derivation, fault.Message());
        return {};
    }
    // Arranged only where it must be: otherwise the text stays as derived, easier to read.
    if (RegistersNeeded(*tree.Node) > kX87Registers) ArrangeRegisters(tree.Node);
    const std::optional<std::string> text = DerivedFormulaText(*tree.Node);
    if (!text) {
        refusal = UnwritableNumberText(index, derivation);
        return {};
    }
    // A text of exactly kMaxValueLength characters still passes.
    if (limitLength && text->size() > TIniFile::kMaxValueLength) {
        refusal = TooLongText(index, derivation, text->size());
        return {};
    }
    // What runs is the text read back: counted there.
    const TExpressionAnalyzer reread(*text);
    const int registers = RegistersNeeded(*reread.Root());
    if (registers > kX87Registers) {
        refusal = TooManyRegistersText(index, derivation, registers);
        return {};
    }
    return *text;
}

}  // namespace

TMomentNames PredictionNames() { return {"X", "V", "z", "P"}; }
TMomentNames CorrectionNames() { return {"X", "W", "s", "Q"}; }

void StructureFromMoments(TMoments& prediction, TMoments& correction, TStructureTrees& structure) {
    // The slots follow fiTau to fiG, and DeriveStructure relies on that when it labels slot i as
    // fiTau + i. Release hands each tree over to the structure. The prediction's covariance has no
    // slot and is not taken.
    structure[0].Node = prediction.Mean.Release();
    structure[1].Node = prediction.Variance.Release();
    structure[2].Node = correction.Mean.Release();
    structure[3].Node = correction.Variance.Release();
    structure[4].Node = correction.Covariance.Release();
}

std::optional<TDerivation> DerivationFromName(const std::string& name) {
    if (name == kLinear) return TDerivation{dmLinear};
    if (name == kUnscented) return TDerivation{dmUnscented};
    const std::string hermite = kGaussHermite;
    if (name == hermite) return TDerivation{dmGaussHermite};
    // The name needs the colon and at least one character after it, so "gauss-hermite:" is refused
    // here and count is not empty below.
    if (name.size() < hermite.size() + 2 || name.compare(0, hermite.size() + 1, hermite + ":") != 0)
        return std::nullopt;
    const std::string count = name.substr(hermite.size() + 1);
    // At most two characters, all digits, means that std::stoi can neither throw nor overflow.
    if (count.size() > 2 || count.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    const int nodes = std::stoi(count);
    // "gauss-hermite:7" gives 7 nodes. "gauss-hermite:11" is out of range, and "gauss-hermite:05"
    // is refused for its leading zero although 5 is allowed.
    if (nodes < kMinHermiteNodes || nodes > kMaxHermiteNodes || count[0] == '0') return std::nullopt;
    return TDerivation{dmGaussHermite, nodes};
}

TDerivedStructure DeriveStructure(const TStudyInput& study, const TSSList& constants, const TDerivation& derivation,
                                  bool limitLength) {
    TDerivedStructure derived;
    if (std::optional<std::string> refusal = CellNamedConstant(constants)) {
        derived.Refusal = *refusal;
        return derived;
    }
    // Indexed by fiObject (0) and fiMeasure (1). The analyzers must stay alive while the structure
    // is built, because the system trees passed to the methods are only pointers to their roots.
    std::unique_ptr<TExpressionAnalyzer> system[2];
    for (int index : {fiObject, fiMeasure}) {
        try {
            system[index] = std::make_unique<TExpressionAnalyzer>(study.Formulas[index]);
            CheckTree(const_cast<TTermItem*>(system[index]->Root()));
        } catch (const Exception& failure) {
            derived.Refusal = SystemFormulaText(index, failure.Message());
            return derived;
        }
    }
    const TSystemTrees trees{system[fiObject]->Root(), system[fiMeasure]->Root()};
    TStructureTrees structure;
    switch (derivation.Method) {
        case dmLinear: LinearizedStructure(trees, structure); break;
        case dmUnscented: SigmaPointStructure(trees, structure); break;
        case dmGaussHermite: GaussHermiteStructure(trees, derivation.Nodes, structure); break;
    }
    for (int i = 0; i < static_cast<int>(structure.size()); ++i) {
        derived.Formulas[i] = Written(structure[i], fiTau + i, derivation, limitLength, derived.Refusal);
        if (!derived.Refusal.empty()) {
            // Formulas written before the refusal are dropped too, so a caller does not get a
            // partial set.
            derived.Formulas = {};
            return derived;
        }
    }
    return derived;
}
