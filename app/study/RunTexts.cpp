#include "app/study/RunTexts.h"

#include "platform/Cp1251.h"

namespace {

TRunTexts MakeTexts() {
    TRunTexts t;
    t.Initialization = Cp1251("инициализации");
    t.Compiling = {Cp1251("компилирования a(X, V)"),    Cp1251("компилирования b(X, W)"),
                   Cp1251("компилирования tau(z, P)"),  Cp1251("компилирования theta(z, P)"),
                   Cp1251("компилирования h(s, Q)"),    Cp1251("компилирования F(s, Q)"),
                   Cp1251("компилирования G(s, Q)")};
    t.Simulation = Cp1251("моделирования работы системы");
    t.FilterNames = {Cp1251("АОФ"), Cp1251("МАОФ"), Cp1251("ДУОФ"), Cp1251("ФОС"), Cp1251("МФОС")};
    for (std::size_t i = 0; i < t.Filters.size(); ++i) t.Filters[i] = Cp1251("синтеза ") + t.FilterNames[i];
    t.DispersionPlot = Cp1251("формирования графика дисперсии");
    t.CriteriaPlot = Cp1251("формирования графиков критериев");
    t.AtStage = Cp1251(" на этапе ");
    t.OutOfMemory = Cp1251("Недостаточно оперативной памяти");
    t.ZeroDivide = Cp1251("Деление на ноль");
    t.Overflow = Cp1251("Вещественное переполнение");
    t.FloatingPoint = Cp1251("Ошибка в операциях с плавающей точкой");
    t.MarkOpen = " { ";
    t.MarkClose = " } ";
    t.DispersionTitle = Cp1251("Дисперсия состояния D[x]");
    t.CriteriaTitle = Cp1251("Критерии эффективности I[e]");
    t.ValidationCriteriaTitle = Cp1251("Критерии I[e] на проверочной выборке");
    t.ValidationSimulation = Cp1251("моделирования выборки проверки");
    for (std::size_t i = 0; i < t.ValidationFilters.size(); ++i)
        t.ValidationFilters[i] = Cp1251("проверки ") + t.FilterNames[i];
    t.ValidationOptimal = Cp1251("проверки оптимального фильтра");
    t.ValidationCriteriaPlot = Cp1251("формирования графиков проверки");
    t.ValidationDropped = Cp1251("Проверочная выборка не построена; результаты обучающей выборки сохранены.");
    t.StepsField = Cp1251("число шагов");
    t.IterationsField = Cp1251("число итераций");
    t.SeedField = Cp1251("зерно датчика");
    t.ValidationIterationsField = Cp1251("число итераций проверки");
    t.NoSuchFilter = Cp1251("Нет фильтра с таким номером.");
    t.Stopped = Cp1251("Моделирование остановлено пользователем.");
    return t;
}

}  // namespace

const TRunTexts& RunTexts() {
    static const TRunTexts texts = MakeTexts();
    return texts;
}
