#pragma once
// What a window test does, in the user's terms: type a formula, set the
// counts, press the run, choose a filter, switch the page, read a table cell
// or the status line. The actions go through the controls exactly as the
// tests did by hand (the same setters, the same clicks), so that a test reads
// as its steps. A control a test checks for itself (a plot's matrix, a
// control's place) it reaches by its name in the window's parts:
// `window->Modeling.grCriteria`.

#include <QString>

#include <string>

#include "app/study/Study.h"

class TfmMain;
struct TModellingResults;

// The five pages in the page control's order.
enum TWindowPage { wpSystem, wpStructure, wpModeling, wpTrajectories, wpReport };

class TWindowDriver {
public:
    explicit TWindowDriver(TfmMain& window) : FWindow(window) {}

    // The input: the text as typed into a field (UTF-8), the switches as ticked.
    void TypeFormula(TFormulaIndex formula, const QString& text);
    QString FormulaText(TFormulaIndex formula) const;
    // The formula put into the field as a loaded study puts it, and as the run reads it (CP1251).
    void SetFormula(TFormulaIndex formula, const std::string& text);
    std::string ReadFormula(TFormulaIndex formula) const;
    void SetSteps(const QString& text);
    QString StepsText() const;
    void SetRealizations(const QString& text);
    QString RealizationsText() const;
    void SetFixing(bool on);
    void SetOptimal(bool on);
    void SetReferences(bool on);
    void SetValidation(bool on);
    void SetValidationRealizations(const QString& text);
    // A cell of the constants table as its editor reports it, keystroke by keystroke (CP1251).
    void TypeConstantCell(int col, int row, const std::string& text);
    int ConstantCount() const;

    // The commands: Run presses the run button and waits until the views have
    // been repainted; PressRun only presses it (for a test that catches what
    // the press shows).
    void Run();
    void PressRun();
    void PressClear();
    void ShowPage(TWindowPage page);
    TWindowPage ShownPage() const;

    // The views.
    const TModellingResults& Results() const;
    // The cell text of a table, in UTF-8, or "" for an empty cell.
    QString ResultsText(int col, int row) const;
    QString ConstantsText(int col, int row) const;
    // The tables' rows, the heading row included.
    int ResultsRowCount() const;
    int ConstantsRowCount() const;
    // The radio buttons of the results table and of the trajectory view (0..4 the
    // filters, then the bound, then from kReferenceChoice the reference filters).
    void ChooseFilter(int choice);
    void ChooseTrackFilter(int choice);
    // The track bar's realization, from 0.
    void ShowRealization(int index);
    QString ValidationLossText() const;
    // The status bar's message and the run's seed beside it.
    QString Status() const;
    QString SeedText() const;

private:
    TfmMain& FWindow;
};
