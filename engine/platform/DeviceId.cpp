#include "engine/platform/DeviceId.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/platform/Sha256.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/random.h>
#include <system_error>
#include <unistd.h>

#ifdef __ANDROID__
#include <SDL.h>
#include <jni.h>
#endif

namespace engine {
namespace {

constexpr std::size_t kLength = 32;
constexpr const char* kFileName = "device-id";

struct State {
    std::string current = DeviceId::kUnavailable;
    std::string previous;
    std::filesystem::path previousFile;
};

State& TheState() {
    static State state;
    return state;
}

bool IsValid(const std::string& id) {
    if (id.size() != kLength) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A platform id as hexadecimal text: blanks around it dropped, lowercased, its length checked.
// One made only of zeros is a placeholder some system images ship, not an identity.
std::optional<std::string> HexId(std::string_view text, std::size_t minLength, std::size_t maxLength) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
    if (text.size() < minLength || text.size() > maxLength) return std::nullopt;
    std::string id;
    bool allZero = true;
    for (char c : text) {
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return std::nullopt;
        allZero = allZero && c == '0';
        id += c;
    }
    if (allZero) return std::nullopt;
    return id;
}

// Only the salted digest leaves this file: the raw id is never stored or logged.
std::string FromPlatform(std::string_view raw) {
    Sha256 hash;
    hash.Update(DeviceId::kSalt);
    hash.Update(raw);
    return Sha256::Hex(hash.Finish()).substr(0, kLength);
}

std::optional<std::string> ReadFileId(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string id;
    if (in >> id && IsValid(id)) return id;
    return std::nullopt;
}

// Writes the file beside its place, makes it durable, then renames it over: a crash or power
// cut leaves the old file or the whole new one, never an empty or half one.
std::error_code WriteDurably(const std::filesystem::path& file, const std::string& text) {
    auto failure = [] { return std::error_code(errno, std::generic_category()); };
    std::filesystem::path temporary = file;
    temporary += ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return failure();
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const auto ec = failure();
            ::close(fd);
            return ec;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const auto ec = failure();
        ::close(fd);
        return ec;
    }
    if (::close(fd) != 0) return failure();
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) return ec;
    // The rename itself lives in the folder.
    const std::filesystem::path folder = file.parent_path();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return failure();
    const int synced = ::fsync(dir);
    const auto syncError = failure();
    ::close(dir);
    return synced == 0 ? std::error_code() : syncError;
}

std::optional<std::string> Generate() {
    std::array<std::uint8_t, kLength / 2> bytes{};
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t n = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (n <= 0) return std::nullopt;
        filled += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (std::uint8_t b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

#ifdef __ANDROID__
// Frees a JNI local reference at the end of the scope: the main thread never returns to Java,
// so nothing else would.
class LocalRef {
public:
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    jobject get() const { return ref_; }
    jclass AsClass() const { return static_cast<jclass>(ref_); }
    explicit operator bool() const { return ref_ != nullptr; }

private:
    JNIEnv* env_;
    jobject ref_;
};

// Whether the last call threw; a pending exception would abort the next JNI call.
bool Threw(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// Settings.Secure.getString(activity.getContentResolver(), Settings.Secure.ANDROID_ID).
std::optional<std::string> AndroidId() {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!env) return std::nullopt;
    LocalRef activity(env, static_cast<jobject>(SDL_AndroidGetActivity()));
    if (Threw(env) || !activity) return std::nullopt;
    LocalRef activityClass(env, env->GetObjectClass(activity.get()));
    if (Threw(env) || !activityClass) return std::nullopt;
    jmethodID getResolver =
        env->GetMethodID(activityClass.AsClass(), "getContentResolver", "()Landroid/content/ContentResolver;");
    if (Threw(env) || !getResolver) return std::nullopt;
    LocalRef resolver(env, env->CallObjectMethod(activity.get(), getResolver));
    if (Threw(env) || !resolver) return std::nullopt;

    LocalRef secure(env, env->FindClass("android/provider/Settings$Secure"));
    if (Threw(env) || !secure) return std::nullopt;
    jfieldID nameField = env->GetStaticFieldID(secure.AsClass(), "ANDROID_ID", "Ljava/lang/String;");
    if (Threw(env) || !nameField) return std::nullopt;
    LocalRef name(env, env->GetStaticObjectField(secure.AsClass(), nameField));
    if (Threw(env) || !name) return std::nullopt;
    jmethodID getString = env->GetStaticMethodID(
        secure.AsClass(), "getString", "(Landroid/content/ContentResolver;Ljava/lang/String;)Ljava/lang/String;");
    if (Threw(env) || !getString) return std::nullopt;
    LocalRef value(env, env->CallStaticObjectMethod(secure.AsClass(), getString, resolver.get(), name.get()));
    if (Threw(env) || !value) return std::nullopt;

    auto text = static_cast<jstring>(value.get());
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        Threw(env);  // out of memory
        return std::nullopt;
    }
    const std::string raw(chars);
    env->ReleaseStringUTFChars(text, chars);
    // 16 hexadecimal digits since Android 8, sometimes fewer on older systems (leading zeros
    // dropped). Early Android 2.2 builds gave many devices this same value.
    auto id = HexId(raw, 8, 64);
    if (id && *id == "9774d56d682e549c") return std::nullopt;
    return id;
}
#endif

}  // namespace

DeviceId::PlatformSource DeviceId::SystemSource() {
#ifdef __ANDROID__
    return AndroidId;
#else
    // systemd's file, then the older D-Bus one that some systems still keep alone.
    return MachineIdFiles({"/etc/machine-id", "/var/lib/dbus/machine-id"});
#endif
}

DeviceId::PlatformSource DeviceId::MachineIdFiles(std::vector<std::filesystem::path> files) {
    return [files = std::move(files)]() -> std::optional<std::string> {
        for (const auto& file : files) {
            if (auto text = ReadTextFile(file)) {
                if (auto id = HexId(*text, kLength, kLength)) return id;
            }
        }
        return std::nullopt;
    };
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& dataDir) {
    return LoadOrCreate(dataDir, SystemSource());
}

std::string DeviceId::LoadOrCreate(const std::filesystem::path& dataDir, const PlatformSource& source) {
    State& state = TheState();
    state.previous.clear();
    state.previousFile.clear();
    const auto file = dataDir / kFileName;

    if (auto raw = source ? source() : std::nullopt) {
        std::string id = FromPlatform(*raw);
        // A file from before the platform id was used keys the progress saved until now.
        if (auto old = ReadFileId(file)) {
            state.previous = std::move(*old);
            state.previousFile = file;
        }
        state.current = id;
        return id;
    }

    if (auto id = ReadFileId(file)) {
        SetCurrent(*id);
        return *id;
    }
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        // A new id unlocks none of the protected values saved under the old one.
        Log::Write("Device id: ", file.string(),
                   " holds no readable id; making a new one, so values protected with the old one read as empty");
    }
    auto id = Generate();
    if (!id) {
        Log::Line("Device id: no random source; using \"Null\"");
        SetCurrent(kUnavailable);
        return kUnavailable;
    }
    std::filesystem::create_directories(dataDir, ec);
    ec = WriteDurably(file, *id + '\n');
    if (ec) {
        Log::Write("Device id: cannot store it in ", dataDir.string(), "; using \"Null\"");
        SetCurrent(kUnavailable);
        return kUnavailable;
    }
    SetCurrent(*id);
    return *id;
}

std::string DeviceId::ForThisRun() { return ForThisRun(SystemSource()); }

std::string DeviceId::ForThisRun(const PlatformSource& source) {
    std::optional<std::string> raw = source ? source() : std::nullopt;
    std::optional<std::string> id = raw ? std::optional<std::string>(FromPlatform(*raw)) : Generate();
    SetCurrent(id ? *id : std::string(kUnavailable));
    return Current();
}

const std::string& DeviceId::Current() { return TheState().current; }
void DeviceId::SetCurrent(std::string id) {
    State& state = TheState();
    state.current = std::move(id);
    state.previous.clear();
    state.previousFile.clear();
}

const std::string& DeviceId::Previous() { return TheState().previous; }

void DeviceId::ForgetPrevious() {
    State& state = TheState();
    if (state.previousFile.empty()) return;
    // A file replaced since the launch keys nothing we moved; leave it.
    if (ReadFileId(state.previousFile) == state.previous) {
        std::error_code ec;
        std::filesystem::remove(state.previousFile, ec);
        if (ec) Log::Write("Device id: cannot remove ", state.previousFile.string(), " (", ec.message(), ")");
    }
    state.previous.clear();
    state.previousFile.clear();
}

}  // namespace engine
