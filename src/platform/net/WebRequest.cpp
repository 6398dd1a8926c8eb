/*
 * Runs a single HTTP GET on libcurl's multi interface from a worker thread. Start checks the time
 * limit, sets up both handles on the calling thread and then hands them to Run, which alternates
 * perform and poll until the transfer ends or abort_ is set. Every outcome, including a failure
 * inside Start, goes through Finish, which stores the result and then sets done_. The destructor
 * raises abort_, wakes the poll and joins the worker before it frees the handles.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <system_error>

#include <curl/curl.h>

namespace {

// curl_global_init is not thread-safe in every libcurl, and it must run before any other curl call.
CURLcode GlobalInit() {
    static std::once_flag once;
    static CURLcode result = CURLE_OK;
    // Later requests get the first call's result, so a failed initialisation is not tried again.
    std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
    return result;
}

size_t Discard(char*, size_t size, size_t count, void*) {
    // libcurl treats any other count than the one it passed in as a write error and would fail the
    // transfer.
    return size * count;
}

// The longest the worker sleeps in a poll before it looks at the abort flag on its own; the destructor
// wakes it at once, so this only bounds the delay should a wakeup ever be lost.
constexpr int kPollMillis = 100;

}  // namespace

WebRequest::~WebRequest() {
    abort_.store(true);
    if (multi_) curl_multi_wakeup(multi_);
    // The join comes before the clean-up because Run uses both handles until it returns; the easy
    // handle then leaves the multi handle before either is freed.
    if (worker_.joinable()) worker_.join();
    if (multi_ && easy_) curl_multi_remove_handle(multi_, easy_);
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
}

void WebRequest::Start(const std::string& url, double timeoutSeconds) {
    if (started_) return;
    started_ = true;
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(timeoutSeconds > 0.0) || !std::isfinite(timeoutSeconds))
        return Finish(false, 0, "the time limit must be a positive number of seconds");
    if (const CURLcode rc = GlobalInit(); rc != CURLE_OK)
        return Finish(false, 0, std::string("libcurl cannot start: ") + curl_easy_strerror(rc));
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (!easy_ || !multi_) return Finish(false, 0, "libcurl cannot create a transfer");

    // 5.0 s gives 5000 ms, while 0.0002 s rounds to 0 and is raised to 1, since libcurl reads 0 as
    // no limit of its own. The cap of one day gives 86,400,000, which fits a 32-bit long.
    const long millis = std::max(1L, std::lround(std::min(timeoutSeconds, 86400.0) * 1000.0));
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, millis);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, millis);
    // Signals are process-wide; a worker thread must not use them for its time-outs.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_USERAGENT, "Haulroad/" HAULROAD_VERSION);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, Discard);
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK)
        return Finish(false, 0, "libcurl cannot queue a transfer");

    try {
        worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error& e) {
        Finish(false, 0, std::string("cannot start the request's thread: ") + e.what());
    }
}

int WebRequest::OnProgress(void* self, long long, long long, long long, long long) {
    // A nonzero return makes libcurl end the transfer.
    return static_cast<WebRequest*>(self)->abort_.load() ? 1 : 0;
}

void WebRequest::Run() {
    int running = 1;
    CURLMcode mc = CURLM_OK;
    while (!abort_.load()) {
        mc = curl_multi_perform(multi_, &running);
        if (mc != CURLM_OK || running == 0) break;
        mc = curl_multi_poll(multi_, nullptr, 0, kPollMillis, nullptr);
        if (mc != CURLM_OK) break;
    }
    // Tested first, so an aborted request reports "aborted" even if its transfer had just ended.
    if (abort_.load()) return Finish(false, 0, "aborted");
    if (mc != CURLM_OK) return Finish(false, 0, curl_multi_strerror(mc));

    // Stays a failure unless a DONE message brings the transfer's own result.
    CURLcode result = CURLE_FAILED_INIT;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued))
        if (msg->msg == CURLMSG_DONE) result = msg->data.result;
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (result != CURLE_OK) {
        std::string why = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(result);
        return Finish(false, status, std::move(why));
    }
    if (status < 200 || status >= 400) return Finish(false, status, "HTTP status " + std::to_string(status));
    Finish(true, status, {});
}

void WebRequest::Finish(bool succeeded, long status, std::string error) {
    succeeded_ = succeeded;
    status_ = status;
    error_ = std::move(error);
    // Must stay the last write: the owner may read the three fields as soon as it sees this flag.
    done_.store(true, std::memory_order_release);
}
