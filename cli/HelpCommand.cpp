// --help and --version.

#include "cli/Commands.h"
#include "cli/FilterNames.h"

namespace {

// The initialiser registers the option before main parses the command line; the bool merely gives
// that call a place to run. Help sets its mode without a condition, so it wins over a --version
// given earlier.
const bool kHelpRegistered =
    RegisterBatchOption({"--help", "", "эта справка", TBatchMode::bmHelp, 90,
                         [](TBatchRequest& request, const std::string&) { request.Mode = TBatchMode::bmHelp; }});

const bool kVersionRegistered = RegisterBatchOption(
    {"--version", "", "версия программы", TBatchMode::bmVersion, 100, [](TBatchRequest& request, const std::string&) {
         // Leaves a help request in force: --help --version prints the help, just as the reverse
         // order does.
         if (request.Mode != TBatchMode::bmHelp) request.Mode = TBatchMode::bmVersion;
     }});

// Looks the name up in the registered set, so the answer follows what this build linked in and
// needs no build flag here.
bool Offered(const std::string& name) {
    for (const TBatchOption* option : BatchOptionsInHelpOrder())
        if (option->Name == name) return true;
    return false;
}

}  // namespace

// The help has three parts: a synopsis written by hand, a list made from the registered options,
// and fixed explanations. A new option appears in the list by itself, but its place in the
// synopsis and any explanation must be added here.
void PrintHelp(std::ostream& out) {
    out << "Тирлан, пакетный запуск исследований.\n"
           "\n"
           "  tirlan-batch [STUDY.sfd] [--steps N] [--iterations R] [--fixing 0|1] [--seed S]\n"
           "               [--threads N] [--engine x87|vector] [--validation [R2]]\n"
           "               [--structure METHOD] [--json FILE|-] [--csv FILE|-]\n"
           "               [--filter "
        << JoinedFilterKeys("|", "|") << "] [--optimal [--filter " << OptimalKey << "]]\n"
        << "               [--apply SERIES.csv [--estimates FILE|-]]\n";
    // Builds without Qt have no report.
    if (Offered("--report")) out << "               [--report STEM]\n";
    // These are the other forms of the command line, one per command. They start a new insertion
    // because the report line above is optional and has to come before them.
    out << "  tirlan-batch [STUDY.sfd] --sweep NAME=FROM:TO:COUNT... [--sweep-part I/N]\n"
           "               [--csv FILE|-] [--json FILE|-]\n"
           "  tirlan-batch --merge OUT.csv PART.csv...\n"
           "  tirlan-batch [STUDY.sfd] --derive METHOD\n"
           "  tirlan-batch --formula TEXT [--set NAME=VALUE]...\n"
           "  tirlan-batch --help | --version | --guide\n"
           "\n"
           "Без файла исследования считается начальное исследование окна.\n"
           "\n";
    // Pads the option and its argument to 34 characters so that the help texts line up. The head
    // --csv FILE|- has 12 and gets 22 spaces; a head of 34 or more gets a single space, which also
    // keeps the subtraction from wrapping below zero. The length is in bytes, so names and
    // arguments align as long as they are ASCII.
    for (const TBatchOption* option : BatchOptionsInHelpOrder()) {
        std::string head = option->Name + (option->Argument.empty() ? "" : " " + option->Argument);
        out << "  " << head << std::string(head.size() < 34 ? 34 - head.size() : 1, ' ') << option->Help << '\n';
    }
    // Plain text that nothing ties to the code: the node range 2..10 with its default, the column
    // names of --estimates and the exit codes are literals here. The derivation option builds its
    // own message from kMinHermiteNodes and kMaxHermiteNodes, so a change of those constants must
    // be repeated here by hand. The codes 130 and 143 are 128 plus the signal numbers 2 and 15.
    out << "\n"
           "Граница (--optimal) — точность апостериорного среднего E[x(k) | y(0..k)], лучшей\n"
           "оценки из всех, что используют y(0..k); её считает сеточный байесовский фильтр.\n"
           "Она требует, чтобы шумы входили аффинно: a = f(X) + g(X)·V, b = h(X) + r(X)·W,\n"
           "и берёт x(0), V, W стандартными гауссовскими; генератор же складывает по 100\n"
           "равномерных чисел, что очень близко к гауссовскому закону. Фильтры, подогнанные\n"
           "по тем же реализациям, могут оказаться чуть ниже границы на этой выборке.\n"
           "\n"
           "Движок формул (--engine): x87 — точный, его числа эталонные; vector считает\n"
           "формулы сразу для блока реализаций в double, нелинейные исследования — в\n"
           "несколько раз быстрее, числа отличаются в последних знаках. Для проверок и\n"
           "публикуемых чисел — x87, для больших нелинейных исследований и разведки — vector.\n"
           "\n"
           "Измерения (--apply) — CSV, столбец на ряд, строка на шаг k = 0, 1, … (не больше N\n"
           "строк): «,» между числами и «.» в дробях или «;» и «,»; первая строка без чисел —\n"
           "имена рядов. После расчёта каждый фильтр с замороженными подгонками обрабатывает\n"
           "ряды; --estimates пишет series, k, y, filter, estimate, own_variance, band_low,\n"
           "band_high (полоса: оценка ± 2·sqrt(D[e]) проверочной выборки, если она была,\n"
           "иначе обучающей). В JSON «applied» для каждого ряда — нормированные невязки АОФ:\n"
           "среднее, дисперсия, T = Σν² и p = (1 + #{r : T_r ≥ T}) / (R + 1) по реализациям\n"
           "расчёта; малое p — данные не согласуются с моделью. Хвост хи-квадрат\n"
           "(chi_square_p_value) дан только для линейного гауссовского исследования.\n"
           "С --optimal ряды обрабатывает и граница (filter OPT, own_variance —\n"
           "апостериорная дисперсия), если она доступна; «optimal» в «applied» говорит это.\n"
           "\n"
           "Структурные функции из системы (--derive печатает строки Tau=, Theta=, H=, F=,\n"
           "G= раздела [Structure]; --structure считает с ними вместо своих):\n"
           "  linear            линеаризация a и b в среднем с точными производными\n"
           "                    (расширенный фильтр Калмана);\n"
           "  unscented         пять сигма-точек по (x, шум) вместе, kappa = 1;\n"
           "  gauss-hermite[:M] квадратура Гаусса — Эрмита, M узлов на переменную (2..10,\n"
           "                    по умолчанию 5); где шум входит аффинно, хватает M точек.\n"
           "Имена постоянных z, P, s, Q при выводе запрещены: формулы читали бы их.\n"
           "\n"
           "Код завершения: 0 готово, 1 расчёт не удался, 2 ошибка в параметрах или входном файле.\n"
           "Ctrl+C (SIGINT) и SIGTERM останавливают расчёт без вывода результатов: код 130 и 143.\n";
}

void PrintVersion(std::ostream& out) { out << "tirlan-batch " << TIRLAN_VERSION << '\n'; }
