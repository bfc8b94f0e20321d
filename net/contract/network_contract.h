#pragma once
// The wire vocabulary of the game server: the two message envelopes, the connect payload and
// the refusal record, the operations with their results, and the status enumerations that
// travel inside a status code. Every record is a value record in the array form (element i
// holds the member of key i; nil for a key the record leaves out), and the server reads and
// writes the same forms.
//
// Both envelopes keep Type at key 0 and fewer than 16 keys, so an encoded message starts with
// a one-byte array header (0x96 request, 0x95 response) and its kind is byte 1: the serializer
// reads the kind from there without decoding the rest.

#include <cstdint>
#include <string>

#include "core/commands/command_data.h"
#include "core/containers/dictionary.h"
#include "core/formats/formatter.h"
#include "net/contract/contract_values.h"
#include "net/rpc/messages.h"
#include "net/rpc/operation_model.h"
#include "net/rpc/payload_resolver.h"
#include "net/rpc/status_code.h"

namespace cairn::contract {

using rpc::DeliveryMode;
using rpc::OperationAttribute;
using rpc::Side;

// Envelopes.

struct Request {
  rpc::TypeMessage Type = rpc::TypeMessage::None;
  int32_t Id = 0;
  uint32_t OperationCode = 0;
  Nullable<Bytes> OperationData;
  rpc::StatusCode Status;
  // The player's server token, set on every outgoing request.
  Nullable<std::string> AuthorizationToken;

  CAIRN_RECORD(Request, "CairnNetworkContract.Request", Struct, (0, Type), (1, Id), (2, OperationCode),
               (3, OperationData), (4, Status), (5, AuthorizationToken));
};

struct Response {
  rpc::TypeMessage Type = rpc::TypeMessage::None;
  int32_t Id = 0;
  uint32_t OperationCode = 0;
  Nullable<Bytes> OperationData;
  rpc::StatusCode Status;

  CAIRN_RECORD(Response, "CairnNetworkContract.Response", Struct, (0, Type), (1, Id), (2, OperationCode),
               (3, OperationData), (4, Status));
};

// Payloads of the connection.

// What the client sends when it opens a session. Key 4 is reserved: written as nil, skipped.
struct PlayerConnectRequest : rpc::IConnectPayload {
  Nullable<std::string> AuthorizationToken;
  Nullable<std::string> ApplicationId;
  Nullable<Version> ClientVersion;
  int32_t ConfigsVersion = 0;
  Nullable<std::string> DeviceId;

  CAIRN_RECORD(PlayerConnectRequest, "CairnNetworkContract.Payloads.PlayerConnectRequest", Struct,
               (0, AuthorizationToken), (1, ApplicationId), (2, ClientVersion), (3, ConfigsVersion), (5, DeviceId));
};

// What the server sends with a session it refuses or closes.
struct PlayerRejectConnect : rpc::IDisconnectPayload {
  rpc::StatusCode Status;
  // Free text from the server, for the log only.
  Nullable<std::string> Message;

  CAIRN_RECORD(PlayerRejectConnect, "CairnNetworkContract.Payloads.PlayerRejectConnect", Struct, (0, Status),
               (1, Message));
};

// Status enumerations, registered in this order after the framework's own (type code 0).

enum class ConnectionErrors : uint16_t {
  InvalidScope = 0,
  TokenExpire = 1,
  InvalidToken = 2,
  MaxCountPlayerInServer = 3,
  IncompatibleClientVersion = 4,
  IncompatibleConfigVersion = 5,
  InvalidApplicationId = 6,
  BrokenClient = 7,
  OtherClientConnected = 8,
  DowngradeVersion = 9,
  UserBlocked = 10,
  UpdateVersionFailed = 11,
};
CAIRN_ENUM(ConnectionErrors, "CairnNetworkContract.StatusCode.ConnectionErrors", InvalidScope, TokenExpire,
           InvalidToken, MaxCountPlayerInServer, IncompatibleClientVersion, IncompatibleConfigVersion,
           InvalidApplicationId, BrokenClient, OtherClientConnected, DowngradeVersion, UserBlocked,
           UpdateVersionFailed);

// Holds type code 2, which this client does not use, so that MultiplayerStatus keeps code 3.
enum class ReservedStatus : uint16_t { Reserved = 0 };
CAIRN_ENUM(ReservedStatus, "CairnNetworkContract.StatusCode.Reserved", Reserved);

enum class MultiplayerStatus : int32_t { NoRoom = 0 };
CAIRN_ENUM(MultiplayerStatus, "CairnNetworkContract.StatusCode.MultiplayerStatus", NoRoom);

struct EnumContract {
  // The contract's status enumerations in registration order (type codes 1, 2, 3).
  static const std::array<const rpc::StatusEnumType*, 3>& CodeTypes();
  // Registers CodeTypes with the status registry; before the first status code of any kind.
  static void Register();
};

// Operations.

struct SyncTime {
  using Result = int64_t;
  static constexpr OperationAttribute Operation{.Code = 1, .Handle = Side::Server};
  CAIRN_RECORD(SyncTime, "CairnNetworkContract.Operations.SyncTime", Struct);
};

struct Versions {
  Nullable<Dictionary<std::string, uint32_t>> Deprecated;
  Nullable<Dictionary<std::string, uint32_t>> Active;
  CAIRN_RECORD(Versions, "CairnNetworkContract.Operations.Versions", Struct, (0, Deprecated), (1, Active));
};

struct GetVersions {
  using Result = Versions;
  static constexpr OperationAttribute Operation{.Code = 2, .Handle = Side::Server};
  CAIRN_RECORD(GetVersions, "CairnNetworkContract.Operations.GetVersions", Struct);
};

struct GetUserData {
  using Result = formats::StateList;
  static constexpr OperationAttribute Operation{.Code = 3, .Handle = Side::Server};
  CAIRN_RECORD(GetUserData, "CairnNetworkContract.Operations.GetUserData", Struct);
};

struct LogicCommandResult {
  CommandResultCode Code = CommandResultCode::Success;
  int32_t Hash = 0;
  CAIRN_RECORD(LogicCommandResult, "CairnNetworkContract.Operations.LogicCommandResult", Struct, (0, Code),
               (1, Hash));
};

struct LogicCommand {
  using Result = LogicCommandResult;
  static constexpr OperationAttribute Operation{.Code = 4, .Handle = Side::Server};
  List<CommandData> Data;
  CAIRN_RECORD(LogicCommand, "CairnNetworkContract.Operations.LogicCommand", Struct, (0, Data));
};

struct DeleteUser {
  using Result = rpc::Empty;
  static constexpr OperationAttribute Operation{.Code = 5, .Handle = Side::Server};
  CAIRN_RECORD(DeleteUser, "CairnNetworkContract.Operations.DeleteUser", Struct);
};

enum class DeprecatedLevel : int32_t { Definition = 0, Client = 1, All = 2 };
CAIRN_ENUM(DeprecatedLevel, "CairnNetworkContract.Operations.DeprecatedLevel", Definition, Client, All);

struct DeprecatedVersionNotify {
  using Result = rpc::Empty;
  static constexpr OperationAttribute Operation{.Code = 11, .Handle = Side::Client, .WaitResponse = false};
  DeprecatedLevel Level = DeprecatedLevel::Definition;
  Nullable<std::string> LastClientVersion;
  int32_t LastDefinitionVersion = 0;
  CAIRN_RECORD(DeprecatedVersionNotify, "CairnNetworkContract.Operations.DeprecatedVersionNotify", Struct,
               (0, Level), (1, LastClientVersion), (2, LastDefinitionVersion));

  // "Level: Client, LastClientVersion: 1.2, LastDefinitionVersion: 7".
  std::string ToString() const;
};

struct CommandInfo {
  int8_t Id = 0;
  int64_t TimeStamp = 0;
  CAIRN_RECORD(CommandInfo, "CairnNetworkContract.Operations.CommandInfo", Struct, (0, Id), (1, TimeStamp));
};

struct GetLastCommand {
  using Result = CommandInfo;
  static constexpr OperationAttribute Operation{.Code = 14, .Handle = Side::All};
  CAIRN_RECORD(GetLastCommand, "CairnNetworkContract.Operations.GetLastCommand", Struct);
};

// Multiplayer operations: the client sends and receives none of them; their layouts are fixed.

struct SendChantMessage {
  using Result = rpc::Empty;
  static constexpr OperationAttribute Operation{.Code = 15, .Handle = Side::Server};
  Nullable<std::string> Message;
  CAIRN_RECORD(SendChantMessage, "CairnNetworkContract.Multiplayer.SendChantMessage", Struct, (0, Message));
};

struct ChatMessageNotify {
  using Result = rpc::Empty;
  static constexpr OperationAttribute Operation{.Code = 16, .Handle = Side::Client};
  Nullable<std::string> Message;
  Nullable<std::string> Nickname;
  Guid PlayerId;
  CAIRN_RECORD(ChatMessageNotify, "CairnNetworkContract.Multiplayer.ChatMessageNotify", Struct, (0, Message),
               (1, Nickname), (2, PlayerId));
};

struct PlayerSendTransform {
  using Result = rpc::Empty;
  static constexpr OperationAttribute Operation{
      .Code = 21, .Handle = Side::Server, .ForRequest = DeliveryMode::Sequenced, .WaitResponse = false};
  engine::Vector3 Position;
  engine::Quaternion Rotation;
  engine::Vector2 Input;
  CAIRN_RECORD(PlayerSendTransform, "CairnNetworkContract.Multiplayer.PlayerSendTransform", Struct, (0, Position),
               (1, Rotation), (2, Input));
};

struct PlayerSynchronizeData {
  Guid PlayerId;
  engine::Vector3 Position;
  engine::Quaternion Rotation;
  engine::Vector2 Input;
  CAIRN_RECORD(PlayerSynchronizeData, "CairnNetworkContract.Multiplayer.PlayerSynchronizeData", Struct,
               (0, PlayerId), (1, Position), (2, Rotation), (3, Input));
};

struct PlayersTransformNotify {
  using Result = rpc::Empty;
  static constexpr OperationAttribute Operation{
      .Code = 22, .Handle = Side::Client, .ForRequest = DeliveryMode::Sequenced, .WaitResponse = false};
  Nullable<List<PlayerSynchronizeData>> SynchronizationList;
  CAIRN_RECORD(PlayersTransformNotify, "CairnNetworkContract.Multiplayer.PlayersTransformNotify", Struct,
               (0, SynchronizationList));
};

// Every operation of the contract; the operation table is built from this list.
using ContractOperations =
    rpc::OperationList<SyncTime, GetVersions, GetUserData, LogicCommand, DeleteUser, DeprecatedVersionNotify,
                       GetLastCommand, SendChantMessage, ChatMessageNotify, PlayerSendTransform,
                       PlayersTransformNotify>;

}  // namespace cairn::contract
