#pragma once
// The SDK facade's door to the publisher's advert and analytics services,
// and its one implementation over the local stand-in (engine/sdk).
#include <functional>
#include <string>
#include <string_view>

#include "core/sdk/data_point_value.h"

namespace Ostrel {

class ISDKProxy {
 public:
  using Callback = std::function<void(bool)>;
  virtual ~ISDKProxy() = default;

  virtual void Init(Callback callback) = 0;
  virtual void ClearUserData() = 0;
  virtual void ShowRewardAds(const std::string& adsType, Callback callback) = 0;
  virtual void ShowFullAds() = 0;
  virtual void SendEvent(std::string_view eventName) = 0;
  virtual void SendEvent(std::string_view eventName, const DataPointParams& params) = 0;
  virtual void SendEvent(std::string_view eventName, const DataPointValues& values) = 0;
};

// Over the publisher SDK; it keeps no state of its own.
class BRSDK final : public ISDKProxy {
 public:
  void Init(Callback callback) override;
  // Deletes every key of the save and quits.
  void ClearUserData() override;
  // The callback hears true when the advert ran to its end, false when it
  // was skipped or none was ready.
  void ShowRewardAds(const std::string& adsType, Callback callback) override;
  void ShowFullAds() override;
  void SendEvent(std::string_view eventName) override;
  // One custom event per parameter, each with the key and the value.
  void SendEvent(std::string_view eventName, const DataPointParams& params) override;
  void SendEvent(std::string_view eventName, const DataPointValues& values) override;
};

}  // namespace Ostrel
