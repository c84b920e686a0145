/*
 * Keeps the window's wording in one set of inline constants, so that any source file can include
 * it without duplicate definitions. Many are finished captions, but others are templates whose
 * marks are filled in later: %1, %2 and so on in the style of QString::arg, %v and %m by a
 * progress bar, %d in the style of printf. Others are fragments, with a space or semicolon at one
 * end, that are joined to a neighbouring text. Rewording must keep the marks, their kind and these
 * edge characters, since the compiler checks none of them.
 */
#pragma once
// The window's own texts, in UTF-8 as written here. Captions go to the widgets
// as they are; texts that enter the system (messages, titles of data) are
// converted to code page 1251 with Cp1251().

namespace WindowText {

inline constexpr const char* kAppTitle = "Тирлан";
inline constexpr const char* kAboutText = "Тирлан 1.6";

// Pages.
inline constexpr const char* kPageSystem = "Система";
inline constexpr const char* kPageStructure = "Структурные функции";
inline constexpr const char* kPageModeling = "Моделирование";
inline constexpr const char* kPageTrajectories = "Траектории";
inline constexpr const char* kPageReport = "Отчет";

// Menu.
inline constexpr const char* kMenuFile = "&Файл";
// In a menu caption Qt hides the "&" and makes the letter after it the keyboard mnemonic. Two
// items of one menu with the same letter would compete for it, so check the neighbours when
// changing one.
inline constexpr const char* kMenuClear = "&Очистить";
inline constexpr const char* kMenuLoad = "&Загрузить";
inline constexpr const char* kMenuSave = "&Сохранить";
inline constexpr const char* kMenuExport = "&Экспорт результатов…";
inline constexpr const char* kMenuExit = "&Выход";
inline constexpr const char* kMenuModelling = "&Моделирование";
inline constexpr const char* kMenuReplaySeed = "Повторить с зерном…";
// The prompt itself tells the user what an empty answer means: the seed is then taken from the
// clock or follows the option of fixed parameters. Zero is therefore not the same answer as an
// empty field.
inline constexpr const char* kSeedQuestion = "Зерно датчика (пусто - по часам или по фиксации параметров):";
inline constexpr const char* kMenuHelp = "&Справка";
inline constexpr const char* kMenuAbout = "&О программе";

// Page "Система".
inline constexpr const char* kGroupSystem = "Уравнения системы";
inline constexpr const char* kObjectTitle = "Объект:";
inline constexpr const char* kObjectLabel = "a(X, V) =";
inline constexpr const char* kObjectHint = "Уравнение объекта, k - номер шага";
inline constexpr const char* kMeasureTitle = "Измеритель:";
inline constexpr const char* kMeasureLabel = "b(X, W) =";
inline constexpr const char* kMeasureHint = "Уравнение измерителя, k - номер шага";
inline constexpr const char* kStepsLabel = "Число шагов дискретного времени:";
inline constexpr const char* kStepsHint = "Число шагов дискретного времени";
inline constexpr const char* kGroupSystemOptions = "Параметры системы";
inline constexpr const char* kConstantsHint = "Константы - параметры объекта и измерителя";
inline constexpr const char* kGroupScheme = "Структурная схема";
// In column order: the constant's name, then its value.
inline constexpr const char* kConstantsHeaders[2] = {"Имя", "Значение"};

// The block diagram.
inline constexpr const char* kSchemeObject = "Объект";
inline constexpr const char* kSchemeMeasure = "Измеритель";
inline constexpr const char* kSchemeFilter = "Фильтр";

// Page "Структурные функции".
inline constexpr const char* kGroupPredictor = "Прогноз";
// The label starts with a space because the Greek letter in front of it is a picture
// (TLetterPicture), not text. The same holds for theta below.
inline constexpr const char* kTauLabel = " (z, P) =";
// For the object 0.9 * X + 0.5 * V the prediction functions are tau = 0.9 * z and theta = 0.81 * P
// + 0.25: the variance is multiplied by 0.9 squared, and the noise adds 0.5 squared.
inline constexpr const char* kTauHint = "Структурная функция tau(z, P), k - номер шага";
inline constexpr const char* kThetaLabel = " (z, P) =";
inline constexpr const char* kThetaHint = "Структурная функция theta(z, P), k - номер шага";
inline constexpr const char* kGroupCorrector = "Коррекция";
// The correction's formulas are written in s and Q, the prediction's in z and P. For the
// measurement X + 0.5 * W they are h = s, F = Q + 0.25 and G = 1, where 0.25 is 0.5 squared, the
// variance of the noise term.
inline constexpr const char* kHLabel = "h (s, Q) =";
inline constexpr const char* kHHint = "Структурная функция h(s, Q), k - номер шага";
inline constexpr const char* kFLabel = "F (s, Q) =";
inline constexpr const char* kFHint = "Структурная функция F(s, Q), k - номер шага";
inline constexpr const char* kGLabel = "G (s, Q) =";
inline constexpr const char* kGHint = "Структурная функция G(s, Q), k - номер шага";
inline constexpr const char* kDeriveCaption = "Вывести из системы…";
inline constexpr const char* kDeriveHint = "Вывести пять структурных функций из уравнений a(X, V) и b(X, W)";

// The dialog of the derivation.
inline constexpr const char* kDerivationTitle = "Структурные функции из системы";
inline constexpr const char* kDerivationMethod = "Метод";
inline constexpr const char* kDerivationNodes = "Узлов на переменную M:";
inline constexpr const char* kDerivationOk = "Вывести";
inline constexpr const char* kDerivationCancel = "Отмена";

// Page "Моделирование".
inline constexpr const char* kGroupFilterOptions = "Параметры";
inline constexpr const char* kIterationLabel = "Реализации";
inline constexpr const char* kIterationHint = "Число итераций";
inline constexpr const char* kFixingCaption = "Фиксация параметров";
inline constexpr const char* kOptimalCaption = "Оптимальный фильтр (граница)";
// The bound is that of a Gaussian model, hence the remark on the generator. A sum of 100 uniform
// numbers has mean 50 and variance 100 / 12, so (sum - 50) / 2.887 has mean 0 and variance 1 and
// is nearly Gaussian. A filter fitted to the sample itself can come out slightly below the bound,
// which the hint explains so that it is not taken for an error.
inline constexpr const char* kOptimalHint =
    "После пяти фильтров рассчитать оптимальный (байесовский сеточный) фильтр: нижнюю границу I[e]. "
    "x(0), V, W считаются стандартными гауссовскими (сумма 100 равномерных чисел генератора очень близка к "
    "гауссовской); подогнанные по выборке фильтры могут оказаться чуть ниже границы";
inline constexpr const char* kVectorEngineCaption = "Вектор";
// Adjacent literals are joined with nothing between them, so each piece but the last ends in a
// space; without it two words would run together in the hint.
inline constexpr const char* kVectorEngineHint =
    "Векторный движок: формулы считаются сразу для блока реализаций; нелинейные исследования в несколько раз быстрее, "
    "числа отличаются "
    "от точного движка x87 в последних знаках; неудачный расчёт повторяется точным движком";
inline constexpr const char* kModelingCaption = "Получить результаты работы фильтров";
inline constexpr const char* kClearCaption = "Сброс";
inline constexpr const char* kGroupResults = "Результаты";
inline constexpr const char* kResultsHint = "Результаты моделирования системы и фильтров";
// In column order: the step, the mean and variance of the state, the mean and variance of the
// error, and the criterion. With fewer than six texts the rest of the array would be null pointers
// without a compile error, so change the size and the list together.
inline constexpr const char* kResultsHeaders[6] = {"k", "M[x]", "D[x]", "M[e]", "D[e]", "I[e]"};
// The results table's seventh column, while the run has the filters' own variances.
inline constexpr const char* kOwnVarianceHeader = "P (собств.)";
// An empty cell means that the filter has no variance of its own, which differs from a variance of
// zero.
inline constexpr const char* kOwnVarianceHint =
    "Собственная дисперсия оценки, которую фильтр рассчитывает сам (среднее по реализациям); пусто, если её нет";
inline constexpr const char* kReferencesCaption = "Эталонные фильтры";
// Using the same realizations keeps the comparison fair: a difference in accuracy then comes from
// the filters and not from another random sample.
inline constexpr const char* kReferencesHint =
    "Рассчитать на тех же реализациях эталонные фильтры: расширенный и сигма-точечный фильтры Калмана, фильтр "
    "Гаусса-Эрмита и фильтр частиц";
inline constexpr const char* kGroupGraphics = "Сравнение точности";
inline constexpr const char* kValidationCaption = "Проверочная выборка";
// A filter tuned on a sample can look better there than it is; new realizations show how much of
// its accuracy carries over.
inline constexpr const char* kValidationHint =
    "Проверить фильтры на новых реализациях, не участвовавших в их настройке";
inline constexpr const char* kValidationCountHint = "Число реализаций проверочной выборки (пусто - как обучающей)";
inline constexpr const char* kValidationCountPlaceholder = "R";
inline constexpr const char* kTrainingSampleCaption = "обучение";
inline constexpr const char* kValidationSampleCaption = "проверка";
inline constexpr const char* kSampleSwitchHint =
    "Результаты на обучающей выборке или на проверочной (справа - потеря точности выбранного фильтра на проверке)";
inline constexpr const char* kValidationDispersionTitle = "Дисперсия состояния D[x] на проверочной выборке";
// Showing the seed lets a run be repeated, as the menu's replay command asks for one.
inline constexpr const char* kSeedText = "Зерно датчика: %1";
inline constexpr const char* kSeedHint = "Начальное состояние датчика случайных чисел последнего расчета";
inline constexpr const char* kDispersionHint = "Дисперсия состояния";
inline constexpr const char* kCriteriaHint = "Значения критериев I[e] для всех фильтров";

// The progress window of a long run: the stage's name follows the line's start.
inline constexpr const char* kProgressStage = "Выполняется этап ";
// %v and %m are QProgressBar's own marks for the current value and the maximum, so the bar fills
// them in itself: at value 3 of 12 it shows "этап 3 из 12".
inline constexpr const char* kProgressStageCount = "этап %v из %m";
// How far the simulation and the five filters are, below the bar.
inline constexpr const char* kProgressSimulated = "Смоделировано реализаций: %1 из %2";
// %1 is the count done and %2 the total, the same order as in the line above.
inline constexpr const char* kProgressFilterSteps = "Пройдено шагов фильтров: %1 из %2";
inline constexpr const char* kStopCaption = "Остановить";

// Page "Траектории".
inline constexpr const char* kGroupTrajectories = "Траектории процесса и оценок";
inline constexpr const char* kTrajectoryLabel = "Траектория";
inline constexpr const char* kEstimateLabel = "Оценка";
inline constexpr const char* kPipeLabel = "Границы (*)";
inline constexpr const char* kMeasurementsLabel = "Измерения";
// The band lies two standard deviations of the error to either side: with D[e] = 0.25 the root is
// 0.5 and the offset 1. The runs of spaces are part of the text and set where the words after them
// stand.
inline constexpr const char* kLegendNote =
    "* отклонение от      траектории           процесса на         2 * Sqrt(D[e])";
// This mark is printf's %d and takes an int; QString::arg would not replace it.
inline constexpr const char* kTrackHint = "Траектории, полученные на итерации № %d";
inline constexpr const char* kTrajectoryTitle = "Траектория x(k) и ее оценка";
inline constexpr const char* kMeasureTrackTitle = "Траектория y(k)";

// Page "Отчет".
inline constexpr const char* kGroupReport = "Отчет";
inline constexpr const char* kReportHint = "Отчет в формате HTML";
inline constexpr const char* kReportCaption = "Сформировать...";

// Study files and the report's dialog.
inline constexpr const char* kOpenStudyTitle = "Открыть файл";
inline constexpr const char* kSaveStudyTitle = "Сохранить файл";
inline constexpr const char* kSaveReportTitle = "Сохранить отчет";
// A Qt file dialog takes the patterns from the parentheses, so the extension there selects the
// files and is not mere wording.
inline constexpr const char* kStudyFilter = "Система + фильтр (*.sfd)";
inline constexpr const char* kReportDefaultName = "report";
inline constexpr const char* kExportTitle = "Экспорт результатов";
inline constexpr const char* kCsvFilter = "Таблица CSV (*.csv)";
inline constexpr const char* kClearQuestion = "Сбросить все данные?";
inline constexpr const char* kNotModelled = "Данные не смоделированы";
// The dialogs' default folders beside the program's folder.
inline constexpr const char* kExamplesFolder = "Examples";
inline constexpr const char* kUsersFolder = "Users";
inline constexpr const char* kReportsFolder = "Reports";
// An installed program's folders for the user's studies and reports, in the home folder.
inline constexpr const char* kInstalledStudiesFolder = "Тирлан/Исследования";
// The slash makes a folder inside a folder, the outer one shared with the studies. Qt accepts "/"
// as the separator on every platform.
inline constexpr const char* kInstalledReportsFolder = "Тирлан/Отчеты";

// Pictures of the plots and the results for other programs.
inline constexpr const char* kMenuSavePicture = "Сохранить рисунок…";
inline constexpr const char* kFolderType = "Папка";
// The window's title with the study file's name (%1); "[*]" takes the mark of unsaved changes.
inline constexpr const char* kStudyTitle = "Тирлан — %1[*]";
// The status line after a file was written (%1: the file).
inline constexpr const char* kResultsSaved = "Результаты сохранены в файл «%1»";
inline constexpr const char* kPictureSaved = "Рисунок сохранён в файл «%1»";
inline constexpr const char* kMenuCopyPicture = "Копировать рисунок";
inline constexpr const char* kMenuCopyTable = "Копировать таблицу";
inline constexpr const char* kSavePictureTitle = "Сохранить рисунок";
inline constexpr const char* kPngFilter = "Рисунок PNG (*.png)";
inline constexpr const char* kSvgFilter = "Рисунок SVG (*.svg)";
inline constexpr const char* kPictureSizeLabel = "Размер:";
inline constexpr const char* kPictureOwnSize = "%1 × %2 (как на экране)";
inline constexpr const char* kPictureSize = "%1 × %2";

// The command-line switch of lab mode, after "-" or "/", in any letter case.
inline constexpr const char* kLabSwitch = "lab";

// The input/output error of a file that cannot be erased (the file name follows).
inline constexpr const char* kCannotDeleteFile = "Не удается удалить файл ";

// Started where no window can open (printed to the terminal).
inline constexpr const char* kNoDisplay =
    "Нет дисплея, на котором можно открыть окно программы; исследования без окна выполняет tirlan-batch.";
// Over the report viewer until the report's page has loaded.
inline constexpr const char* kReportForming = "Формируется отчет…";
// The user guide's viewer.
inline constexpr const char* kMenuGuide = "&Руководство";
inline constexpr const char* kGuideTitle = "Тирлан: руководство";
inline constexpr const char* kGuideBack = "Назад";
inline constexpr const char* kGuideForward = "Вперёд";
inline constexpr const char* kGuideContents = "Содержание";
inline constexpr const char* kGuideFind = "Найти:";
// Quotes the title of a section of the guide, so renaming the section means changing this text
// too.
inline constexpr const char* kGuideFormulaPointer =
    "Правила записи формул: F1 в поле формулы (руководство, «Язык формул»)";

// Measured series: the run's filters on a CSV of measurements (MainWindowMeasured.cpp).
inline constexpr const char* kMenuApplyMeasured = "Обработать &измерения…";
inline constexpr const char* kMenuExportEstimates = "Экспорт &оценок…";
inline constexpr const char* kApplyMeasuredTitle = "Обработать измерения";
inline constexpr const char* kExportEstimatesTitle = "Экспорт оценок";
// Two semicolons separate the filters of one dialog; the second entry lets a series be opened
// whatever its extension.
inline constexpr const char* kMeasuredFilter = "Таблица CSV (*.csv);;Все файлы (*)";
inline constexpr const char* kNotApplied = "Измерения не обработаны";
// %1 is the series' number and %2 its name. Chained arg() calls fill the lowest mark left, so the
// name goes in last and a percent sign inside it is not taken for a mark.
inline constexpr const char* kMeasuredTrackHint = "Измеренный ряд № %1: «%2»";
inline constexpr const char* kMeasuredTrackTitle = "Оценка ряда «%1»";
inline constexpr const char* kMeasuredMeasureTitle = "Измерения ряда «%1»";
// A measured series has no known true trajectory, so here the band is drawn about the estimate,
// unlike the note for simulated trajectories.
inline constexpr const char* kMeasuredLegendNote = "* отклонение от оценки на          2 * Sqrt(D[e])";
// The innovation check of the series shown, on the status bar.
inline constexpr const char* kInnovationStatus =
    "Ряд «%1»: согласие с моделью p = %2 (T = %3, шагов %4; невязки: среднее %5, дисперсия %6)";
// A fragment for the end of the status text, hence the leading semicolon. The chi-square
// distribution holds for the innovations of a linear Gaussian model, so the text names that
// condition beside the value.
inline constexpr const char* kChiSquareStatus = "; хи-квадрат (линейная гауссовская модель): p = %1";
// F plays the part of the innovation's variance, and the check needs innovations scaled by its
// root; at zero or below no such scaling exists, so this text stands in place of the p-value.
inline constexpr const char* kInnovationUnavailable = "Ряд «%1»: согласие с моделью не проверить, F(s, Q) ≤ 0";
// The error variance needs the true state, which measurements alone do not give, so the band
// borrows D[e] from a simulated sample. This fragment and the next tell the user which one.
inline constexpr const char* kBandFromValidation = "; D[e] полосы — проверочной выборки";
inline constexpr const char* kBandFromTraining = "; D[e] полосы — обучающей выборки";
}  // namespace WindowText
