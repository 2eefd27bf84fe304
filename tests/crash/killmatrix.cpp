// The kill matrix: saves a list or "pet.dat" once under strace to learn every system call of
// the save, then saves again and again, killed at each of those calls in turn, and checks
// what the target holds after each kill. A kill must leave exactly the old content or
// exactly the new one (no old file: nothing or the new one). In a folder the user cannot
// write the file is written in place, where the weaker rule holds: its length is the old or
// the new length, and each byte is the old or the new byte at that offset. Nothing else may
// be left in the folder, except the temporary name of a kill between the naming of the
// unnamed file (linkat) and its rename; where the file system has no unnamed files the
// temporary file has a name all along and may stay. After each kill one more save, left to
// run, must write the new content and leave nothing else at all: it removes what the killed
// one left.
// Scenarios: replace, fresh (no old file), symlink (the target is a link), inplace (a
// folder the user cannot write; as root the saver's file system refuses new files), shrink
// (in place with a shorter new list), named (the file system has no unnamed files), new (a
// save that only makes a new file, as import's without --force: renamed without replacing)
// and newlink (the same where a hard link gives the name, and the temporary name then goes).
// The new ones save a list; one more save after their kills is the normal one.
// Usage: killmatrix SAVER list|settings
//        replace|fresh|symlink|inplace|shrink|named|new|newlink root|user
// Exits 0 when every kill passes, 1 on a failure, 77 when it cannot run here (skipped).

#include "core/pet.h"
#include "core/settings.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace furwatch;
namespace fs = std::filesystem;

namespace {

using TBytes = std::vector<std::uint8_t>;

constexpr int SkipStatus = 77;

/// The matrix cannot run here; what() says why.
struct TSkipped : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The matrix itself went wrong before it could judge a kill.
struct TBroken : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Skip(const std::string& why) {
    throw TSkipped(why);
}

[[noreturn]] void Broken(const std::string& why) {
    throw TBroken(why);
}

std::optional<std::string> FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin:/usr/sbin:/sbin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (const std::string full = folder + "/" + name; ::access(full.c_str(), X_OK) == 0)
            return full;
    return std::nullopt;
}

/// Runs `argv` with stdin and stdout on /dev/null and stderr into `errors` (or /dev/null);
/// returns the wait status.
int Run(const std::vector<std::string>& argv, const std::string& errors = "/dev/null") {
    const pid_t child = ::fork();
    if (child < 0)
        Broken(std::string("fork: ") + std::strerror(errno));
    if (child == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::optional<TBytes> Content(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return TBytes(std::istreambuf_iterator<char>(file), {});
}

void Put(const std::string& path, const TBytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file)
        Broken("cannot write " + path);
}

// Long texts and nonzero fields, different in the old and the new list, so that a zero or a
// misplaced byte shows.
TBytes ListBytes(char letter, int count) {
    TBytes bytes;
    for (int i = 1; i <= count; ++i) {
        TPet pet;
        pet.Name = std::string(255, static_cast<char>(letter + i));
        pet.Source = std::string(255, static_cast<char>(letter - i));
        pet.Status = psDead;
        pet.BirthDate = 730120.5 + letter * 10 + i;
        pet.Actual = pet.Calc = pet.Price = pet.TaxRate =
            static_cast<std::int16_t>(letter * 100 + i);
        const TPetRecord record = EncodePet(pet);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

TBytes SettingsBytes(char letter) {
    TSettings settings;
    settings.FileName = "/" + std::string(254, letter);
    settings.DaysBefore = settings.DaysAfter = static_cast<std::int8_t>(letter);
    settings.TimeAlarm = settings.SkipDeadPets = settings.TestOnLoad =
        static_cast<std::uint8_t>(letter);
    settings.AdvanceReminders = settings.BelatedReminders = settings.SameDayReminders = 1;
    const TSettingsRecord record = EncodeSettings(settings);
    return TBytes(record.begin(), record.end());
}

struct TUser {
    uid_t Uid;
    gid_t Gid;
};

class TMatrix {
public:
    TMatrix(std::string saver, std::string kind, std::string scenario, bool unprivileged)
        : Saver(std::move(saver)), Kind(std::move(kind)), Scenario(std::move(scenario)),
          Unprivileged(unprivileged) {
        const bool shrink = Scenario == "shrink";
        Old = Kind == "list" ? ListBytes('a', shrink ? 3 : 2) : SettingsBytes('a');
        New = Kind == "list" ? ListBytes('n', shrink ? 2 : 3) : SettingsBytes('n');
    }

    ~TMatrix() {
        if (Work.empty())
            return;
        std::error_code ignored;
        fs::permissions(Folder(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Work, ignored);
    }

    int Run() {
        FindTools();
        MakeWorkspace();
        const auto calls = TraceSave();
        int killed = 0;
        int leftNamed = 0;
        std::vector<std::string> failures;
        bool named = false; // the unnamed file has its temporary name, not yet renamed
        bool unnamed = false;
        std::vector<std::string> unreached;
        for (const auto& [name, nth] : calls) {
            std::vector<std::string> argv = Prefix;
            argv.insert(argv.end(),
                        {Strace, "-qq", "-o", "/dev/null",
                         "--inject=" + name + ":signal=KILL:when=" + std::to_string(nth), "--"});
            argv.insert(argv.end(), SaverArgs().begin(), SaverArgs().end());
            // A sanitizer's runtime makes memory calls of its own that vary from run to run,
            // so a point may now and then come later than traced; it gets a few more tries.
            int status = 0;
            for (int attempt = 0; attempt < 5; ++attempt) {
                Prepare();
                status = ::Run(argv);
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                    break;
            }
            if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
                ++killed;
            else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                unreached.push_back(Point(name, nth));
            else
                failures.push_back(Point(name, nth) + ": the save failed instead (status " +
                                   std::to_string(status) + ")");
            if (const std::string wrong = Check(); !wrong.empty())
                failures.push_back(Point(name, nth) + ": " + wrong);
            if (const std::string stray = Stray(); !stray.empty()) {
                if (named || Scenario == "named")
                    ++leftNamed;
                else
                    failures.push_back(Point(name, nth) + ": left " + stray + " behind");
            }
            if (const std::string wrong = SaveAgain(); !wrong.empty())
                failures.push_back(Point(name, nth) + ", then saved again: " + wrong);
            // A kill stops the call before it runs: from the call after linkat up to the
            // rename itself the name is there (with a link for the rename, up to the unlink
            // of the temporary name).
            if (name == "linkat")
                named = unnamed = true;
            if (name == "rename" || name == "renameat2" || (name == "unlink" && Linked()))
                named = false;
        }
        if (Scenario == "named" && unnamed)
            Broken("the saver's file system did not refuse unnamed files");
        std::printf("%s %s as %s: %zu system calls in the save, %d kills\n", Kind.c_str(),
                    Scenario.c_str(), Unprivileged ? "an unprivileged user" : "root", calls.size(),
                    killed);
        std::printf("  written %s; %d kills left a temporary name%s\n",
                    InPlace() ? "in place"
                    : unnamed ? "unnamed, then named and renamed"
                              : "under a temporary name, then renamed",
                    leftNamed, unnamed ? " (between linkat and rename)" : "");
        std::string points;
        for (const auto& [name, nth] : calls)
            points += " " + name + "#" + std::to_string(nth);
        std::printf("  kill points:%s\n", points.c_str());
        for (const std::string& failure : failures)
            std::printf("  %s\n", failure.c_str());
        if (killed == 0)
            Broken("no kill reached the save; the tracer did not inject");
        // A save whose calls differ from run to run would leave points untested.
        for (const std::string& point : unreached)
            failures.push_back(point + ": never reached");
        if (!failures.empty()) {
            std::printf("FAILED: %zu of %zu kill points\n", failures.size(), calls.size());
            return 1;
        }
        std::printf("PASSED\n");
        return 0;
    }

private:
    static std::string Point(const std::string& name, int nth) {
        return "killed at " + name + " #" + std::to_string(nth);
    }

    bool InPlace() const { return Scenario == "inplace" || Scenario == "shrink"; }
    // No old file, and the save may make only a new one.
    bool Fresh() const { return Scenario == "fresh" || Kept(); }
    bool Kept() const { return Scenario == "new" || Linked(); }
    bool Linked() const { return Scenario == "newlink"; }

    // The saver and its arguments; the modes make its file system refuse what root's never
    // would, or what this host's has.
    const std::vector<std::string>& SaverArgs() const {
        if (Args.empty()) {
            Args = {Saver, Kind, Target(), NewFile()};
            if (Scenario == "named")
                Args.push_back("no-unnamed");
            else if (Kept())
                Args.push_back(Linked() ? "keep-linked" : "keep");
            else if (InPlace() && !Unprivileged)
                Args.push_back("no-create");
        }
        return Args;
    }

    std::string Folder() const { return Work + "/dir"; }
    std::string NewFile() const { return Work + "/new"; }
    std::string FileName() const { return Kind == "list" ? "list.pet" : "pet.dat"; }
    std::string Target() const {
        return Folder() + "/" + (Scenario == "symlink" ? "link" : FileName());
    }
    // The file the content lands in.
    std::string Landing() const { return Folder() + "/" + FileName(); }

    void FindTools() {
        const auto strace = FindProgram("strace");
        if (!strace)
            Skip("strace is not installed (scripts/deps.sh test installs it)");
        Strace = *strace;
        if (!Unprivileged) {
            if (::geteuid() != 0)
                Skip("this scenario runs as root");
        } else if (::geteuid() == 0) {
            const auto setpriv = FindProgram("setpriv");
            const passwd* nobody = ::getpwnam("nobody");
            if (!setpriv || !nobody || nobody->pw_uid == 0)
                Skip("no unprivileged user: needs setpriv and the user nobody");
            User = TUser{nobody->pw_uid, nobody->pw_gid};
            Prefix = {*setpriv, "--reuid=" + std::to_string(User.Uid),
                      "--regid=" + std::to_string(User.Gid), "--clear-groups"};
        } else {
            User = TUser{::geteuid(), ::getegid()};
        }
        std::vector<std::string> probe = Prefix;
        probe.insert(probe.end(), {Strace, "-qq", "-o", "/dev/null", "--", "/bin/true"});
        if (const int status = ::Run(probe); !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Skip("strace cannot trace here" +
                 std::string(Unprivileged ? " as an unprivileged user" : ""));
    }

    void MakeWorkspace() {
        std::string work = (fs::temp_directory_path() / "furwatch-kill-XXXXXX").string();
        if (::mkdtemp(work.data()) == nullptr)
            Broken(std::string("mkdtemp: ") + std::strerror(errno));
        Work = work;
        ::chmod(Work.c_str(), 0755);
        Put(NewFile(), New);
        ::chmod(NewFile().c_str(), 0644);
    }

    void Give(const std::string& path) const {
        if (Unprivileged && ::geteuid() == 0 && ::lchown(path.c_str(), User.Uid, User.Gid) != 0)
            Broken("cannot give " + path + " away: " + std::strerror(errno));
    }

    // The folder as each run starts: the old file (none when fresh), a link to it, and a
    // folder the user may write except for the in-place case.
    void Prepare() {
        std::error_code ignored;
        fs::permissions(Folder(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(Folder(), ignored);
        fs::create_directory(Folder());
        ::chmod(Folder().c_str(), 0755);
        if (!Fresh()) {
            Put(Landing(), Old);
            ::chmod(Landing().c_str(), 0644);
            Give(Landing());
        }
        if (Scenario == "symlink") {
            fs::create_symlink(FileName(), Target());
            Give(Target());
        }
        if (InPlace()) {
            // The user owns the file but not the folder: no temporary file can be made there.
            if (::geteuid() != 0)
                ::chmod(Folder().c_str(), 0555);
        } else {
            Give(Folder());
        }
    }

    // Each system call of one whole save, named as strace counts it: (name, nth call).
    std::vector<std::pair<std::string, int>> TraceSave() {
        Prepare();
        const std::string trace = Work + "/trace";
        std::vector<std::string> argv = Prefix;
        argv.insert(argv.end(), {Strace, "-qq", "--"});
        argv.insert(argv.end(), SaverArgs().begin(), SaverArgs().end());
        const int status = ::Run(argv, trace);
        const auto text = Content(trace);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !text)
            Broken("the save does not succeed untouched:\n" +
                   std::string(text ? text->begin() : TBytes().begin(),
                               text ? text->end() : TBytes().end()));
        if (Content(Landing()) != New)
            Broken("an untouched save does not leave the new content");

        std::map<std::string, int> seen;
        std::vector<std::pair<std::string, int>> calls;
        bool inSave = false;
        std::istringstream lines(std::string(text->begin(), text->end()));
        for (std::string line; std::getline(lines, line);) {
            const std::size_t paren = line.find('(');
            if (paren == 0 || paren == std::string::npos ||
                line.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != paren)
                continue;
            const std::string name = line.substr(0, paren);
            const int nth = ++seen[name];
            if (line.find("furwatch-save-ends") != std::string::npos)
                break;
            if (inSave)
                calls.emplace_back(name, nth);
            inSave = inSave || line.find("furwatch-save-begins") != std::string::npos;
        }
        if (calls.empty())
            Broken("the trace shows no system call between the markers");
        return calls;
    }

    // What is wrong with the folder after a kill, or nothing.
    std::string Check() const {
        if (Scenario == "symlink") {
            std::error_code error;
            if (!fs::is_symlink(Target(), error) || fs::read_symlink(Target(), error) != FileName())
                return "the link was replaced";
        }
        const auto found = Content(Landing());
        if (!found)
            return Fresh() ? "" : "the file is gone";
        if (*found == Old && !Fresh())
            return "";
        if (*found == New)
            return "";
        if (InPlace()) {
            if (found->size() != Old.size() && found->size() != New.size())
                return "holds " + std::to_string(found->size()) + " bytes, neither the old " +
                       std::to_string(Old.size()) + " nor the new " + std::to_string(New.size());
            for (std::size_t i = 0; i < found->size(); ++i)
                if (!(i < Old.size() && (*found)[i] == Old[i]) &&
                    !(i < New.size() && (*found)[i] == New[i]))
                    return "byte " + std::to_string(i) + " is neither the old nor the new byte";
            return "";
        }
        return "holds " + std::to_string(found->size()) + " bytes that are neither " +
               (Fresh() ? "" : "the old nor ") + "the new content";
    }

    // Saves once more, untouched, after a kill: what is wrong then, or nothing.
    std::string SaveAgain() const {
        std::vector<std::string> argv = Prefix;
        // A kept save refuses the file a kill may have left complete.
        argv.insert(argv.end(), SaverArgs().begin(), SaverArgs().end() - (Kept() ? 1 : 0));
        if (const int status = ::Run(argv); !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return "the save failed (status " + std::to_string(status) + ")";
        if (const std::string wrong = Check(); !wrong.empty())
            return wrong;
        if (Content(Landing()) != New)
            return "the file does not hold the new content";
        if (const std::string stray = Stray(); !stray.empty())
            return "left " + stray + " behind";
        return "";
    }

    // Names in the folder besides the file and the link, or nothing.
    std::string Stray() const {
        std::string names;
        for (const auto& entry : fs::directory_iterator(Folder())) {
            const std::string name = entry.path().filename().string();
            if (name != FileName() && !(Scenario == "symlink" && name == "link"))
                names += (names.empty() ? "" : ", ") + name;
        }
        return names;
    }

    std::string Saver, Kind, Scenario;
    mutable std::vector<std::string> Args;
    bool Unprivileged;
    TBytes Old, New;
    std::string Strace;
    std::vector<std::string> Prefix;
    TUser User{};
    std::string Work;
};

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto oneOf = [](const std::string& word, std::initializer_list<const char*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char* w) { return word == w; });
    };
    if (args.size() != 4 || !oneOf(args[1], {"list", "settings"}) ||
        !oneOf(args[2],
               {"replace", "fresh", "symlink", "inplace", "shrink", "named", "new", "newlink"}) ||
        !oneOf(args[3], {"root", "user"}) ||
        (oneOf(args[2], {"new", "newlink"}) && args[1] != "list")) {
        std::fprintf(stderr, "usage: killmatrix SAVER list|settings "
                             "replace|fresh|symlink|inplace|shrink|named|new|newlink root|user\n");
        return 2;
    }
    // LeakSanitizer refuses to run under a tracer; a sanitizer build of the saver goes on.
    const char* asan = std::getenv("ASAN_OPTIONS");
    ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
    try {
        return TMatrix(args[0], args[1], args[2], args[3] == "user").Run();
    } catch (const TSkipped& why) {
        std::printf("SKIPPED: %s\n", why.what());
        return SkipStatus;
    } catch (const TBroken& why) {
        std::printf("FAILED: %s\n", why.what());
        return 1;
    }
}
