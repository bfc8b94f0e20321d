#pragma once
// The outcome of a platform-service operation: a success flag, an error text and none, one or two
// data items. Services report through these values (or tasks of them) rather than by throwing.
//
//   Callback<> Connect();                       // plain outcome
//   Callback<bool> Review();                    // with one data item
//   Callback<bool, float> LoadAdvert();         // with two
//
//   return Callback<>::Success;                           // converts to every form
//   return Callback<>::Failed.WithError("No connection");
//   return Callback<>::Success.With(userData);            // Callback<UserData>
//   if (result.IsFailed(data)) log(result.ToString());    // "Error: No connection"
//
// The values are immutable and copied freely between threads and tasks. A value made without a
// constructor (the zero value) reads as a failure with an empty error text. Data items travel
// with failures as well as successes. Conversions between the forms keep the flag and the text:
// one with two items gives either item (Callback<T2> takes the second), a plain value gives the
// forms with data their default data. A failed builder converts only to the plain form; failed
// values with data come from Callback<T>::Failed, Failed.With, Failed.Without or a failed plain
// value. No form has an equality of its own.

#include <string>
#include <type_traits>
#include <utility>

#include "engine/async/task.h"

namespace cairn {

class CallbackSuccess;
class CallbackFailed;

template <class... T>
class Callback;

namespace callback_detail {
// "Success", or "Error: " and the error text.
std::string Text(bool isSuccess, const std::string& error);
}  // namespace callback_detail

template <>
class Callback<> {
 public:
  // The shared builders of successful and failed values.
  static const CallbackSuccess Success;
  static const CallbackFailed Failed;

  Callback() = default;
  explicit Callback(bool isSuccess, std::string error = {}) : error_(std::move(error)), isSuccess_(isSuccess) {}
  Callback(const CallbackSuccess&) : isSuccess_(true) {}  // NOLINT: converts as the builders do
  Callback(const CallbackFailed&) : isSuccess_(false) {}  // NOLINT
  template <class... T>
    requires(sizeof...(T) > 0)
  Callback(const Callback<T...>& other) : error_(other.Error()), isSuccess_(other.IsSuccess()) {}  // NOLINT

  const std::string& Error() const noexcept { return error_; }
  bool IsSuccess() const noexcept { return isSuccess_; }
  bool IsFailed() const noexcept { return !isSuccess_; }
  std::string ToString() const { return callback_detail::Text(isSuccess_, error_); }

 private:
  std::string error_;
  bool isSuccess_ = false;
};

template <class T>
class Callback<T> {
 public:
  Callback() = default;
  explicit Callback(bool isSuccess, T data = T(), std::string error = {})
      : error_(std::move(error)), isSuccess_(isSuccess), data_(std::move(data)) {}
  Callback(const Callback<>& plain) : error_(plain.Error()), isSuccess_(plain.IsSuccess()) {}  // NOLINT
  Callback(const CallbackSuccess&) : isSuccess_(true) {}                                      // NOLINT
  // From two items: the first when T is its type, else the second.
  template <class T1, class T2>
    requires(std::is_same_v<T, T1> || std::is_same_v<T, T2>)
  Callback(const Callback<T1, T2>& pair)  // NOLINT
      : error_(pair.Error()), isSuccess_(pair.IsSuccess()) {
    if constexpr (std::is_same_v<T, T1>) {
      data_ = pair.Data();
    } else {
      data_ = pair.Data1();
    }
  }

  static Callback Success(T data) { return Callback(true, std::move(data)); }
  static Callback Failed(std::string error = {}) { return Callback(false, T(), std::move(error)); }

  const std::string& Error() const noexcept { return error_; }
  bool IsSuccess() const noexcept { return isSuccess_; }
  const T& Data() const noexcept { return data_; }
  // Hands out the data whatever the outcome; true on failure.
  bool IsFailed(T& data) const {
    data = data_;
    return !isSuccess_;
  }
  std::string ToString() const { return callback_detail::Text(isSuccess_, error_); }

 private:
  std::string error_;
  bool isSuccess_ = false;
  T data_{};
};

template <class T1, class T2>
class Callback<T1, T2> {
 public:
  Callback() = default;
  explicit Callback(bool isSuccess, T1 data = T1(), T2 data1 = T2(), std::string error = {})
      : error_(std::move(error)), isSuccess_(isSuccess), data_(std::move(data)), data1_(std::move(data1)) {}
  Callback(const Callback<>& plain) : error_(plain.Error()), isSuccess_(plain.IsSuccess()) {}  // NOLINT
  Callback(const CallbackSuccess&) : isSuccess_(true) {}                                      // NOLINT

  const std::string& Error() const noexcept { return error_; }
  bool IsSuccess() const noexcept { return isSuccess_; }
  const T1& Data() const noexcept { return data_; }
  const T2& Data1() const noexcept { return data1_; }
  // Both hand out the two items; Success answers IsSuccess, IsFailed its negation.
  bool Success(T1& data, T2& data1) const {
    data = data_;
    data1 = data1_;
    return isSuccess_;
  }
  bool IsFailed(T1& data, T2& data1) const { return !Success(data, data1); }
  std::string ToString() const { return callback_detail::Text(isSuccess_, error_); }

 private:
  std::string error_;
  bool isSuccess_ = false;
  T1 data_{};
  T2 data1_{};
};

// Callback<>::Success: makes successful values.
class CallbackSuccess {
 public:
  template <class T>
  Callback<T> With(T data) const {
    return Callback<T>(true, std::move(data));
  }
  template <class T, class T1>
  Callback<T, T1> With(T data, T1 data2) const {
    return Callback<T, T1>(true, std::move(data), std::move(data2));
  }
  // A new task, already completed, holding a success.
  async::Task<Callback<>> AsTask() const { return async::FromResult(Callback<>(true)); }
};

// Callback<>::Failed: makes failed values.
class CallbackFailed {
 public:
  Callback<> WithError(std::string error) const { return Callback<>(false, std::move(error)); }
  template <class T>
  Callback<T> With(std::string error, T data) const {
    return Callback<T>(false, std::move(data), std::move(error));
  }
  template <class T, class T1>
  Callback<T, T1> With(std::string error, T data, T1 data1) const {
    return Callback<T, T1>(false, std::move(data), std::move(data1), std::move(error));
  }
  // A failure with the value's error text, whatever the value's outcome.
  template <class... T>
    requires(sizeof...(T) > 0)
  Callback<> From(const Callback<T...>& callback) const {
    return Callback<>(false, callback.Error());
  }
  template <class T>
  Callback<T> Without(T data) const {
    return Callback<T>(false, std::move(data));
  }
  template <class T, class T1>
  Callback<T, T1> Without(T data, T1 data1) const {
    return Callback<T, T1>(false, std::move(data), std::move(data1));
  }
};

inline const CallbackSuccess Callback<>::Success{};
inline const CallbackFailed Callback<>::Failed{};

struct CallbackExtensions {
  // A new task, already completed, whose result is the value unchanged.
  template <class... T>
  static async::Task<Callback<T...>> AsTask(const Callback<T...>& callback) {
    return async::FromResult(callback);
  }
  // The value's outcome with data attached.
  template <class T>
  static Callback<T> Params(const Callback<>& callback, T data) {
    return Callback<T>(callback.IsSuccess(), std::move(data), callback.Error());
  }
  template <class T, class T1>
  static Callback<T, T1> Params(const Callback<>& callback, T data, T1 data1) {
    return Callback<T, T1>(callback.IsSuccess(), std::move(data), std::move(data1), callback.Error());
  }
  template <class T, class T1>
  static Callback<T, T1> Params(const Callback<T>& callback, T1 data1) {
    return Callback<T, T1>(callback.IsSuccess(), callback.Data(), std::move(data1), callback.Error());
  }
};

}  // namespace cairn
