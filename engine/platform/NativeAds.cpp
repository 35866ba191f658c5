/*
 * Carries ad requests from the game to static Java methods and brings the results back. Each
 * request finds the bridge class and method by name, makes the call and clears whatever Java
 * threw, so a failure comes out as 0, false or no action. Results travel the other way: Java calls
 * the exported function at the end, which queues a report under a mutex until TakeReports drains
 * the queue.
 */
#include "engine/platform/NativeAds.h"

#if defined(__ANDROID__)
#include <SDL.h>
#include <jni.h>

#include <mutex>

namespace engine::native_ads {
namespace {

constexpr const char* kBridge = "com/zorbavel/game/AdsBridge";

std::mutex gMutex;
std::vector<Report> gReports;

// The bridge class and the current thread's environment; null when the app was packed without it.
struct Bridge {
    JNIEnv* env = nullptr;
    jclass type = nullptr;
};

Bridge Find() {
    Bridge b;
    b.env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    if (!b.env) return {};
    b.type = b.env->FindClass(kBridge);
    // A failed lookup leaves a Java exception pending, and most JNI calls are illegal until it is
    // cleared.
    if (b.env->ExceptionCheck()) {
        b.env->ExceptionClear();
        return {};
    }
    return b;
}

// Local references are otherwise freed only when the thread returns to Java, so a long-running
// native loop would pile them up.
void Release(const Bridge& b) {
    if (b.env && b.type) b.env->DeleteLocalRef(b.type);
}

// Needs a non-null b.type. The signature must match the Java method exactly: "(I)V" takes one int
// and returns nothing.
jmethodID Method(const Bridge& b, const char* name, const char* signature) {
    jmethodID id = b.env->GetStaticMethodID(b.type, name, signature);
    if (b.env->ExceptionCheck()) {
        b.env->ExceptionClear();
        return nullptr;
    }
    return id;
}

void CallVoid(const char* name, int ad) {
    const Bridge b = Find();
    if (!b.type) return;
    if (jmethodID m = Method(b, name, "(I)V")) b.env->CallStaticVoidMethod(b.type, m, static_cast<jint>(ad));
    if (b.env->ExceptionCheck()) b.env->ExceptionClear();
    Release(b);
}

}  // namespace

int Create(const std::string& network, bool rewarded, const std::string& identifier) {
    const Bridge b = Find();
    if (!b.type) return 0;
    int ad = 0;
    if (jmethodID m = Method(b, "create", "(Ljava/lang/String;ZLjava/lang/String;)I")) {
        jstring jNetwork = b.env->NewStringUTF(network.c_str());
        jstring jIdentifier = b.env->NewStringUTF(identifier.c_str());
        ad = b.env->CallStaticIntMethod(b.type, m, jNetwork, static_cast<jboolean>(rewarded), jIdentifier);
        // After a throw the returned value means nothing, so the handle goes back to 0.
        if (b.env->ExceptionCheck()) {
            b.env->ExceptionClear();
            ad = 0;
        }
        b.env->DeleteLocalRef(jNetwork);
        b.env->DeleteLocalRef(jIdentifier);
    }
    Release(b);
    return ad;
}

void Load(int ad) { CallVoid("load", ad); }
void Show(int ad) { CallVoid("show", ad); }
void Destroy(int ad) { CallVoid("destroy", ad); }

bool IsLoaded(int ad) {
    const Bridge b = Find();
    if (!b.type) return false;
    bool loaded = false;
    if (jmethodID m = Method(b, "isLoaded", "(I)Z")) loaded = b.env->CallStaticBooleanMethod(b.type, m, static_cast<jint>(ad));
    if (b.env->ExceptionCheck()) {
        b.env->ExceptionClear();
        loaded = false;
    }
    Release(b);
    return loaded;
}

// Appends to out without clearing it: 2 reports there and 3 queued give 5. Copying and clearing
// under one lock keeps a report from being lost in between.
void TakeReports(std::vector<Report>& out) {
    std::lock_guard lock(gMutex);
    out.insert(out.end(), gReports.begin(), gReports.end());
    gReports.clear();
}

}  // namespace engine::native_ads

// Called by the bridge on the SDKs' thread.
extern "C" JNIEXPORT void JNICALL Java_com_zorbavel_game_AdsBridge_nativeReport(JNIEnv* env, jclass, jint ad, jint event,
                                                                                jstring error) {
    using namespace engine::native_ads;
    // Only 0 to 4 name an Event; -1 or 5 is dropped before the cast.
    if (event < 0 || event > static_cast<jint>(Event::closedWatched)) return;
    Report report{static_cast<int>(ad), static_cast<Event>(event), {}};
    if (error) {
        const char* text = env->GetStringUTFChars(error, nullptr);
        if (text) {
            report.error = text;
            env->ReleaseStringUTFChars(error, text);
        }
    }
    // Locked only after the text is copied, so the main loop never waits on JNI string work.
    std::lock_guard lock(gMutex);
    gReports.push_back(std::move(report));
}
#endif
