/*
 * Words the refusals of a measurements file and the stages of the pass over it. Fragments from the
 * caller, such as the file name or a cell, are inserted unchanged, so they must already be in code
 * page 1251; the reader sees to that with InnerText. The refusal texts continue the sentence that
 * MeasuredFileWhereText begins, which is why they start in lower case.
 */
#include "app/study/MeasuredTexts.h"

#include "app/study/RunTexts.h"
#include "platform/Cp1251.h"

std::string MeasuredFileWhereText(const std::string& file, int line, int column) {
    return Cp1251("Ошибка в файле измерений «") + file + Cp1251("», строка ") + std::to_string(line) +
           Cp1251(", столбец ") + std::to_string(column) + ": ";
}

std::string NotTextText() { return Cp1251("это не текстовый файл (управляющий символ)."); }
std::string EmptyFileText() { return Cp1251("файл пуст."); }
std::string NoNumbersText() { return Cp1251("после строки имён нет ни одной строки чисел."); }
std::string BlankLineText() { return Cp1251("пустая строка среди данных."); }
std::string QuoteLeftOpenText() { return Cp1251("кавычка не закрыта до конца строки."); }
std::string NotANumberText(const std::string& cell) { return Cp1251("«") + cell + Cp1251("» — не число."); }
std::string NotFiniteText(const std::string& cell) { return Cp1251("«") + cell + Cp1251("» — не конечное число."); }
std::string PointInSemicolonFileText(const std::string& cell) {
    return Cp1251("«") + cell + Cp1251("»: в файле с разделителем «;» дробную часть отделяет запятая.");
}
std::string EmptyCellText() { return Cp1251("пустое значение."); }
std::string MixedHeaderText() {
    return Cp1251("в первой строке и имена, и числа: строка имён рядов не должна содержать чисел.");
}
std::string RaggedRowText(int values, int expected) {
    return Cp1251("значений в строке ") + std::to_string(values) + Cp1251(", а в первой строке ") +
           std::to_string(expected) + ".";
}
std::string TooManyRowsText(int steps) {
    return Cp1251("строк с числами больше, чем шагов в исследовании (") + std::to_string(steps) + ").";
}
std::string TooManySeriesText(int most) { return Cp1251("рядов больше, чем ") + std::to_string(most) + "."; }

const std::string& MeasuredFilterStage(int index) {
    // Built once and kept for the life of the program, because TRunControl::Stage holds a pointer
    // to the name of the running stage. An index outside the table makes at() throw
    // std::out_of_range.
    static const std::array<std::string, kFilterCount> stages = FilterStages(Cp1251("обработки измерений "));
    return stages.at(index);
}
const std::string& InnovationStage() {
    static const std::string stage = Cp1251("проверки согласия измерений с моделью");
    return stage;
}
std::string MeasuredDroppedText() { return Cp1251("Измерения не обработаны; результаты моделирования сохранены."); }
