#pragma once
// The window's own texts, in UTF-8 as written here. Captions go to the widgets
// as they are; texts that enter the system (messages, titles of data) are
// converted to code page 1251 with Cp1251().

namespace WindowText {

inline constexpr const char* AppTitle = "Тирлан";
inline constexpr const char* AboutText = "Тирлан 1.6";

// Pages.
inline constexpr const char* PageSystem = "Система";
inline constexpr const char* PageStructure = "Структурные функции";
inline constexpr const char* PageModeling = "Моделирование";
inline constexpr const char* PageTrajectories = "Траектории";
inline constexpr const char* PageReport = "Отчет";

// Menu.
inline constexpr const char* MenuFile = "&Файл";
inline constexpr const char* MenuClear = "&Очистить";
inline constexpr const char* MenuLoad = "&Загрузить";
inline constexpr const char* MenuSave = "&Сохранить";
inline constexpr const char* MenuExport = "&Экспорт результатов…";
inline constexpr const char* MenuExit = "&Выход";
inline constexpr const char* MenuHelp = "&Справка";
inline constexpr const char* MenuAbout = "&О программе";

// Page "Система".
inline constexpr const char* GroupSystem = "Уравнения системы";
inline constexpr const char* ObjectTitle = "Объект:";
inline constexpr const char* ObjectLabel = "a(X, V) =";
inline constexpr const char* ObjectHint = "Уравнение объекта";
inline constexpr const char* MeasureTitle = "Измеритель:";
inline constexpr const char* MeasureLabel = "b(X, W) =";
inline constexpr const char* MeasureHint = "Уравнение измерителя";
inline constexpr const char* StepsLabel = "Число шагов дискретного времени:";
inline constexpr const char* StepsHint = "Число шагов дискретного времени";
inline constexpr const char* GroupSystemOptions = "Параметры системы";
inline constexpr const char* ConstantsHint = "Константы - параметры объекта и измерителя";
inline constexpr const char* GroupScheme = "Структурная схема";
inline constexpr const char* ConstantsHeaders[2] = {"Имя", "Значение"};

// The block diagram.
inline constexpr const char* SchemeObject = "Объект";
inline constexpr const char* SchemeMeasure = "Измеритель";
inline constexpr const char* SchemeFilter = "Фильтр";

// Page "Структурные функции".
inline constexpr const char* GroupPredictor = "Прогноз";
inline constexpr const char* TauLabel = " (z, P) =";
inline constexpr const char* TauHint = "Структурная функция tau(z, P)";
inline constexpr const char* ThetaLabel = " (z, P) =";
inline constexpr const char* ThetaHint = "Структурная функция theta(z, P)";
inline constexpr const char* GroupCorrector = "Коррекция";
inline constexpr const char* HLabel = "h (s, Q) =";
inline constexpr const char* HHint = "Структурная функция h(s, Q)";
inline constexpr const char* FLabel = "F (s, Q) =";
inline constexpr const char* FHint = "Структурная функция F(s, Q)";
inline constexpr const char* GLabel = "G (s, Q) =";
inline constexpr const char* GHint = "Структурная функция G(s, Q)";

// Page "Моделирование".
inline constexpr const char* GroupFilterOptions = "Параметры";
inline constexpr const char* IterationLabel = "Реализации";
inline constexpr const char* IterationHint = "Число итераций";
inline constexpr const char* FixingCaption = "Фиксация параметров";
inline constexpr const char* OptimalCaption = "Оптимальный фильтр (граница)";
inline constexpr const char* OptimalHint =
    "После пяти фильтров рассчитать оптимальный (байесовский сеточный) фильтр: нижнюю границу I[e]. "
    "x(0), V, W считаются стандартными гауссовскими (сумма 100 равномерных чисел генератора очень близка к "
    "гауссовской); подогнанные по выборке фильтры могут оказаться чуть ниже границы";
inline constexpr const char* ModelingCaption = "Получить результаты работы фильтров";
inline constexpr const char* ClearCaption = "Сброс";
inline constexpr const char* GroupResults = "Результаты";
inline constexpr const char* FilterCaptions[5] = {
    "Абсолютно оптимальный фильтр", "Модифицированный абсолютно опт. фильтр", "Двухшаговый условно оптимальный фильтр ",
    "Фильтр оптимальной структуры", "Модифицированный фильтр опт. структуры",
};
inline constexpr const char* OptimalChoiceCaption = "Оптимальный фильтр (граница)";
inline constexpr const char* ResultsHint = "Результаты моделирования системы и фильтров";
inline constexpr const char* ResultsHeaders[6] = {"k", "M[x]", "D[x]", "M[e]", "D[e]", "I[e]"};
inline constexpr const char* GroupGraphics = "Сравнение точности";
inline constexpr const char* ValidationCaption = "Проверочная выборка";
inline constexpr const char* ValidationHint =
    "Проверить фильтры на новых реализациях, не участвовавших в их настройке";
inline constexpr const char* ValidationCountHint = "Число реализаций проверочной выборки (пусто - как обучающей)";
inline constexpr const char* ValidationCountPlaceholder = "R";
inline constexpr const char* TrainingSampleCaption = "обучение";
inline constexpr const char* ValidationSampleCaption = "проверка";
inline constexpr const char* SampleSwitchHint =
    "Результаты на обучающей выборке или на проверочной (справа - потеря точности выбранного фильтра на проверке)";
inline constexpr const char* SeedText = "Зерно датчика: %1";
inline constexpr const char* SeedHint = "Начальное состояние датчика случайных чисел последнего расчета";
inline constexpr const char* DispersionHint = "Дисперсия состояния";
inline constexpr const char* CriteriaHint = "Значения критериев I[e] для всех фильтров";

// The progress window of a long run: the stage's name follows the line's start.
inline constexpr const char* ProgressStage = "Выполняется этап ";
inline constexpr const char* StopCaption = "Остановить";

// Page "Траектории".
inline constexpr const char* GroupTrajectories = "Траектории процесса и оценок";
inline constexpr const char* TrajectoryLabel = "Траектория";
inline constexpr const char* EstimateLabel = "Оценка";
inline constexpr const char* PipeLabel = "Границы (*)";
inline constexpr const char* MeasurementsLabel = "Измерения";
inline constexpr const char* LegendNote =
    "* отклонение от      траектории           процесса на         2 * Sqrt(D[e])";
inline constexpr const char* TrackHint = "Траектории, полученные на итерации № %d";
inline constexpr const char* TrajectoryTitle = "Траектория x(k) и ее оценка";
inline constexpr const char* MeasureTrackTitle = "Траектория y(k)";

// Page "Отчет".
inline constexpr const char* GroupReport = "Отчет";
inline constexpr const char* ReportHint = "Отчет в формате HTML";
inline constexpr const char* ReportCaption = "Сформировать...";

// Study files and the report's dialog.
inline constexpr const char* OpenStudyTitle = "Открыть файл";
inline constexpr const char* SaveStudyTitle = "Сохранить файл";
inline constexpr const char* SaveReportTitle = "Сохранить отчет";
inline constexpr const char* StudyFilter = "Система + фильтр (*.sfd)";
inline constexpr const char* ReportDefaultName = "report";
inline constexpr const char* ExportTitle = "Экспорт результатов";
inline constexpr const char* CsvFilter = "Таблица CSV (*.csv)";
inline constexpr const char* ClearQuestion = "Сбросить все данные?";
inline constexpr const char* NotModelled = "Данные не смоделированы";
// The dialogs' default folders beside the program's folder.
inline constexpr const char* ExamplesFolder = "Examples";
inline constexpr const char* UsersFolder = "Users";
inline constexpr const char* ReportsFolder = "Reports";
// An installed program's folders for the user's studies and reports, in the home folder.
inline constexpr const char* InstalledStudiesFolder = "Тирлан/Исследования";
inline constexpr const char* InstalledReportsFolder = "Тирлан/Отчеты";

// Pictures of the plots and the results for other programs.
inline constexpr const char* MenuSavePicture = "Сохранить рисунок…";
inline constexpr const char* MenuCopyPicture = "Копировать рисунок";
inline constexpr const char* MenuCopyTable = "Копировать таблицу";
inline constexpr const char* SavePictureTitle = "Сохранить рисунок";
inline constexpr const char* PngFilter = "Рисунок PNG (*.png)";
inline constexpr const char* SvgFilter = "Рисунок SVG (*.svg)";
inline constexpr const char* PictureSizeLabel = "Размер:";
inline constexpr const char* PictureOwnSize = "%1 × %2 (как на экране)";
inline constexpr const char* PictureSize = "%1 × %2";

// The command-line switch of lab mode, after "-" or "/", in any letter case.
inline constexpr const char* LabSwitch = "lab";

// The input/output error of a file that cannot be erased (the file name follows).
inline constexpr const char* CannotDeleteFile = "Не удается удалить файл ";

// Started where no window can open (printed to the terminal).
inline constexpr const char* NoDisplay =
    "Нет дисплея, на котором можно открыть окно программы; исследования без окна выполняет tirlan-batch.";
// Over the report viewer until the report's page has loaded.
inline constexpr const char* ReportForming = "Формируется отчет…";
}  // namespace WindowText
