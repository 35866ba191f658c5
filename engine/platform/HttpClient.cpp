/*
 * Runs HTTP transfers without threads of its own, on one curl multi handle that moves only inside
 * Poll or Settle. Start builds a transfer, and Prepare configures its easy handle and adds it to
 * the multi handle. While Poll drives curl, Receive gathers the body; Complete then turns curl's
 * result into a status and an error text, marks the request done and frees the transfer. The
 * request object is shared with the caller, so its result outlives the transfer.
 */
#include "engine/platform/HttpClient.h"

#include "engine/core/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <optional>

namespace engine {

// Only raises a flag; the next Poll ends the request. Once the request is done this changes
// nothing, so a finished result stands.
void HttpRequest::Cancel() {
    if (!done_) cancelRequested_ = true;
}

namespace {

// A magic static runs curl_global_init once, even when two threads make their first client.
bool CurlReady() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// curl takes 0 as "no limit", which no caller means.
long Milliseconds(float seconds) { return std::max(1L, std::lround(seconds * 1000.0f)); }

// The address as a log line may show it: no query or fragment (they may carry a key) and no
// user or password.
std::string LoggableAddress(std::string_view url) {
    // The query goes first, so that a '/', '@' or "://" inside it cannot mislead the searches
    // below.
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t scheme = url.find("://");
    const std::size_t authorityStart = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::string_view authority = url.substr(authorityStart, url.find('/', authorityStart) - authorityStart);
    // The last '@' ends the user part, even when a password holds one too. In "u:p@host" it is at
    // 3, so the logged text resumes at "host".
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    return std::string(url.substr(0, authorityStart)).append(url.substr(authorityStart + at + 1));
}

std::optional<std::string> EscapeText(std::string_view text) {
    // curl takes the length as an int, so longer text is refused rather than cut by the cast.
    if (text.size() > INT_MAX || !CurlReady()) return std::nullopt;
    // The handle is not used by curl's escaping.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) return std::nullopt;
    std::string out(escaped);
    curl_free(escaped);
    return out;
}

// key=value pairs joined with '&', every key and value escaped by curl.
std::optional<std::string> EncodeForm(const FormFields& fields) {
    // Escaping keeps separators inside a value apart from the form's own: {a, "1 2"}, {b, "x&y"}
    // gives "a=1%202&b=x%26y". One field that cannot be escaped fails the whole form, so a partial
    // one is never sent.
    std::string form;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::optional<std::string> key = EscapeText(fields[i].first), value = EscapeText(fields[i].second);
        if (!key || !value) return std::nullopt;
        if (i > 0) form += '&';
        form += *key + '=' + *value;
    }
    return form;
}

}  // namespace

// Holds the curl side of the client. Transfers enter the list only after Prepare succeeds, so
// everything in it is attached to a live multi handle.
struct HttpClient::Impl {
    // One request in curl's hands; owned by the client until it ends.
    struct Transfer {
        HttpRequestPtr request;
        CURL* easy = nullptr;
        const char* method = "";
        std::string address;  // loggable form
        std::string form;     // POST body: curl reads it in place while sending
        std::size_t maxBytes = 0;
        // Set by Receive, because curl itself would report the stopped read only as a write error.
        bool overCap = false;
    };

    // Null when curl could not start. Prepare then refuses every request, the list stays empty,
    // and Poll returns before it would use the handle.
    CURLM* multi = nullptr;
    curl_slist* formHeaders = nullptr;  // shared by every POST
    // Held by pointer because curl keeps the address of each Transfer for Receive; the vector may
    // grow or reorder without moving them.
    std::vector<std::unique_ptr<Transfer>> transfers;

    Impl() {
        if (CurlReady()) multi = curl_multi_init();
        if (!multi) Log::Write("http: libcurl cannot start; every request will fail");
        // Expect: 100-continue would hold a larger form back for a second on servers that ignore it.
        formHeaders = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        // A header name with nothing after the colon makes curl leave that header out.
        if (formHeaders) formHeaders = curl_slist_append(formHeaders, "Expect:");
        transfers.reserve(8);
    }

    // Easy handles go before the multi handle they are attached to, and the header list goes last
    // because POST handles refer to it. Callers still holding a request see it done.
    ~Impl() {
        for (auto& transfer : transfers) {
            Fail(*transfer, "aborted");
            Release(*transfer);
        }
        if (multi) curl_multi_cleanup(multi);
        curl_slist_free_all(formHeaders);
    }

    // curl calls this for each piece of the body. With a cap of 100, pieces of 60 and 50 bytes
    // bring received_ to 110: the second is counted but not stored, and the transfer stops. A cap
    // of 0 accepts only an empty body.
    static std::size_t Receive(char* data, std::size_t size, std::size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        HttpRequest& request = *transfer.request;
        const std::size_t bytes = size * count;
        request.received_ += bytes;
        if (request.received_ > transfer.maxBytes) {
            transfer.overCap = true;
            return 0;  // anything but `bytes` makes curl stop reading
        }
        request.body_.append(data, bytes);
        return bytes;
    }

    // The one place that marks a request done. On an error the partial body is swapped away, which
    // also gives back its memory, as clear() need not.
    static void End(HttpRequest& request, std::string error) {
        request.error_ = std::move(error);
        if (!request.error_.empty()) std::string().swap(request.body_);
        request.done_ = true;
    }

    // Logs before the reason is moved into the request. Cancelling calls End directly and so
    // leaves no log line.
    static void Fail(Transfer& transfer, std::string reason) {
        Log::Write("http: ", transfer.method, " ", transfer.address, " failed: ", reason);
        End(*transfer.request, std::move(reason));
    }

    // The handle must leave the multi handle before it is cleaned up. Clearing the pointer makes a
    // second call do nothing.
    void Release(Transfer& transfer) {
        if (!transfer.easy) return;
        if (multi) curl_multi_remove_handle(multi, transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }

    // Polls once before looking at the clock, so even a time of 0 advances the transfers. On false
    // the unfinished ones stay in flight for later polls.
    bool Settle(float maxSeconds) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                               std::chrono::duration<float>(maxSeconds));
        Poll();
        while (!transfers.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return false;
            int ready = 0;
            // Wakes on network activity, or after 100 ms at most. With 30 ms left it waits no
            // longer than 30, which keeps the deadline.
            curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::min<long long>(left, 100)), &ready);
            Poll();
        }
        return true;
    }

    // The connections curl keeps for reuse live in the multi handle; a new one holds none.
    void CloseIdle() {
        // Replacing the multi handle under running transfers would cut them off, so the call does
        // nothing while there are any.
        if (!multi || !transfers.empty()) return;
        curl_multi_cleanup(multi);
        multi = curl_multi_init();
    }

    // Fills the gap with the last transfer: removing index 0 of A, B, C leaves C, B. Order is not
    // kept, and any reference to the removed Transfer is dead afterwards.
    void Remove(std::size_t index) {
        Release(*transfers[index]);
        transfers[index] = std::move(transfers.back());
        transfers.pop_back();
    }

    // Never returns null: a request that cannot start comes back already done, with its error set
    // and logged.
    HttpRequestPtr Start(const char* method, std::string_view url, const FormFields* fields, const HttpLimits& limits) {
        auto transfer = std::make_unique<Transfer>();
        transfer->request = std::make_shared<HttpRequest>();
        transfer->method = method;
        transfer->address = LoggableAddress(url);
        transfer->maxBytes = limits.maxResponseBytes;
        HttpRequestPtr request = transfer->request;

        if (const char* problem = Prepare(*transfer, url, fields, limits)) {
            Fail(*transfer, problem);
            Release(*transfer);
            return request;
        }
        transfers.push_back(std::move(transfer));
        return request;
    }

    // Sets up the easy handle and hands it to the multi handle; the reason when that fails.
    const char* Prepare(Transfer& transfer, std::string_view url, const FormFields* fields, const HttpLimits& limits) {
        if (!multi || !(transfer.easy = curl_easy_init())) return "HTTP client unavailable";
        CURL* easy = transfer.easy;
        // curl needs a terminated string, which a view does not promise. It copies the address, so
        // this local may go.
        const std::string address(url);
        if (curl_easy_setopt(easy, CURLOPT_URL, address.c_str()) != CURLE_OK) return "bad address";
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receive);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        // Keeps curl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 3L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.connectTimeout));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(limits.transferTimeout));
        // Refuses an announced Content-Length over the cap before any of the body arrives;
        // Receive stops bodies of unannounced length.
        if (limits.maxResponseBytes > 0)
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxResponseBytes));
        if (fields) {
            std::optional<std::string> form = EncodeForm(*fields);
            if (!form) return "form fields cannot be encoded";
            // The form reaches its final place before curl is given its pointer; moving or
            // changing the string afterwards could leave curl reading freed memory.
            transfer.form = std::move(*form);
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, formHeaders);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.form.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.form.c_str());
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        // Comes last, since the handle must be fully configured before the next Poll drives it.
        if (curl_multi_add_handle(multi, easy) != CURLM_OK) return "HTTP client unavailable";
        return nullptr;
    }

    // An empty reason means success. The cap is checked first so that it wins over curl's write
    // error. curl counts an answered request as OK whatever its status, so 404 is turned into
    // "HTTP 404" here, while 204 passes.
    static std::string Reason(const Transfer& transfer, CURLcode result, long status) {
        if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED)
            return "response over " + std::to_string(transfer.maxBytes) + " bytes";
        switch (result) {
            case CURLE_OK: return status >= 400 ? "HTTP " + std::to_string(status) : std::string();
            case CURLE_OPERATION_TIMEDOUT: return "timeout";
            case CURLE_COULDNT_CONNECT: return "cannot connect";
            case CURLE_COULDNT_RESOLVE_HOST: return "unknown host";
            case CURLE_PARTIAL_FILE: return "truncated response";
            case CURLE_GOT_NOTHING: return "closed without a response";
            // curl's own texts never hold the address.
            default: return curl_easy_strerror(result);
        }
    }

    void Complete(CURL* easy, CURLcode result) {
        const auto found = std::find_if(transfers.begin(), transfers.end(),
                                        [easy](const auto& transfer) { return transfer->easy == easy; });
        if (found == transfers.end()) return;
        Transfer& transfer = **found;
        long status = 0;
        // The status must be read before Remove frees the handle. It stays 0 when no response
        // came.
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        transfer.request->status_ = status;
        std::string reason = Reason(transfer, result, status);
        if (reason.empty()) {
            End(*transfer.request, {});
        } else {
            Fail(transfer, std::move(reason));
        }
        Remove(static_cast<std::size_t>(found - transfers.begin()));
    }

    void Poll() {
        // Cancelled requests end before curl runs, so they receive nothing more. After a removal
        // `i` stays put, because the former last transfer now sits there and needs checking too.
        for (std::size_t i = 0; i < transfers.size();) {
            if (transfers[i]->request->cancelRequested_) {
                End(*transfers[i]->request, "cancelled");
                Remove(i);
            } else {
                ++i;
            }
        }
        if (transfers.empty()) return;

        int running = 0;
        const CURLMcode performed = curl_multi_perform(multi, &running);
        if (performed != CURLM_OK) {
            // A broken multi handle would never finish anything: end what it holds.
            const std::string reason = curl_multi_strerror(performed);
            while (!transfers.empty()) {
                Fail(*transfers.back(), reason);
                Remove(transfers.size() - 1);
            }
            return;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // The message dies with the handle's removal: copy what it says first.
            CURL* easy = message->easy_handle;
            const CURLcode result = message->data.result;
            Complete(easy, result);
        }
    }
};

HttpClient::HttpClient(HttpLimits limits) : limits_(limits), impl_(std::make_unique<Impl>()) {}

HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Shared() {
    // Never destroyed: a request still in flight at exit would otherwise outlive the log and
    // curl's globals in the order statics go.
    static HttpClient* const shared = new HttpClient();
    return *shared;
}

HttpRequestPtr HttpClient::Post(std::string_view url, const FormFields& fields) { return Post(url, fields, limits_); }

HttpRequestPtr HttpClient::Post(std::string_view url, const FormFields& fields, const HttpLimits& limits) {
    return impl_->Start("POST", url, &fields, limits);
}

HttpRequestPtr HttpClient::Get(std::string_view url) { return Get(url, limits_); }

HttpRequestPtr HttpClient::Get(std::string_view url, const HttpLimits& limits) {
    return impl_->Start("GET", url, nullptr, limits);
}

void HttpClient::Poll() { impl_->Poll(); }

std::size_t HttpClient::inFlight() const { return impl_->transfers.size(); }

void HttpClient::CloseIdleConnections() { impl_->CloseIdle(); }

// Text that cannot be escaped gives an empty string, without a log line.
std::string HttpClient::Escape(std::string_view text) { return EscapeText(text).value_or(""); }

bool HttpClient::Settle(float maxSeconds) { return impl_->Settle(maxSeconds); }

void HttpPump::Frame(float) {
    client_.Poll();
    // The result is ignored: what has not ended in time simply goes on in later frames.
    if (settleSeconds > 0.0f && client_.inFlight() > 0) client_.Settle(settleSeconds);
}

}  // namespace engine
