#pragma once
// The texts of measured series and their pass, in code page 1251. A refusal of
// the file names the file, the line and the column.

#include <string>

// "Ошибка в файле измерений «FILE», строка L, столбец C: " before what is wrong.
std::string MeasuredFileWhereText(const std::string& file, int line, int column);
std::string NotTextText();
std::string EmptyFileText();
std::string NoNumbersText();
std::string BlankLineText();
std::string QuoteLeftOpenText();
std::string NotANumberText(const std::string& cell);
std::string NotFiniteText(const std::string& cell);
std::string PointInSemicolonFileText(const std::string& cell);
std::string EmptyCellText();
std::string MixedHeaderText();
std::string RaggedRowText(int values, int expected);
std::string TooManyRowsText(int steps);
std::string TooManySeriesText(int most);

// The pass's stages (lasting, as a run's progress needs them): each filter's
// after its words, and the one it ends with.
const std::string& MeasuredFilterStage(int index);
const std::string& InnovationStage();
// The pass fitted nothing new; after its failure the run's results stay.
std::string MeasuredDroppedText();
