"""The chat-completions endpoint of the AI chat client.

One route, POST <CHAT_PATH>, with the request shape of the public chat
service: a bearer key, a JSON object with "messages" (role and content), and
optional "model", "max_tokens", "temperature", "user" and "n". The answer
holds n choices; choice i repeats the last user message as "Echo: <text>"
(with " #i" after it from the second choice on). Errors use the service's
error object, {"error": {"message", "type", "code"}}, with HTTP 401 for a
wrong key and 400 for a malformed request. Tests wanting other answers
(HTML, slow, several choices) queue canned replies on the same path.
"""

import itertools
import json
import time

import fixtures
from services import json_reply

ROLES = ("system", "user", "assistant")
MAX_CHOICES = 8


def chat_error(status, message, kind, code):
    return json_reply(status, {"error": {"message": message, "type": kind, "param": None, "code": code}})


class ChatService:
    def __init__(self):
        self._ids = itertools.count(1)

    def completions(self, headers, body):
        if headers.get("Authorization", "") != "Bearer " + fixtures.CHAT_API_KEY:
            return chat_error(401, fixtures.CHAT_BAD_KEY_MESSAGE, "invalid_request_error", "invalid_api_key")
        try:
            request = json.loads(body.decode("utf-8"))
        except ValueError:
            return chat_error(400, "We could not parse the JSON body of your request.", "invalid_request_error", None)
        problem = self._problem(request)
        if problem:
            return chat_error(400, problem, "invalid_request_error", None)
        users = [m["content"] for m in request["messages"] if m["role"] == "user"]
        last = users[-1] if users else ""
        choices = [{"index": i,
                    "message": {"role": "assistant", "content": "Echo: " + last + ("" if i == 0 else " #%d" % i)},
                    "finish_reason": "stop"} for i in range(request.get("n", 1))]
        return json_reply(200, {"id": "chatcmpl-standin-%d" % next(self._ids), "object": "chat.completion",
                                "created": int(time.time()), "model": request.get("model", fixtures.CHAT_MODEL),
                                "choices": choices,
                                "usage": {"prompt_tokens": 1, "completion_tokens": 1, "total_tokens": 2}})

    @staticmethod
    def _problem(request):
        if not isinstance(request, dict):
            return "The request body must be a JSON object."
        messages = request.get("messages")
        if not isinstance(messages, list) or not messages:
            return "'messages' must be a non-empty array."
        for message in messages:
            if not isinstance(message, dict) or message.get("role") not in ROLES \
                    or not isinstance(message.get("content"), str):
                return "Each message needs a role of %s and a text content." % ", ".join(ROLES)
        checks = (("model", str), ("user", str), ("max_tokens", int), ("n", int), ("temperature", (int, float)))
        for name, kind in checks:
            if name in request and (not isinstance(request[name], kind) or isinstance(request[name], bool)):
                return "'%s' has the wrong type." % name
        if not 1 <= request.get("n", 1) <= MAX_CHOICES:
            return "'n' must be between 1 and %d." % MAX_CHOICES
        if not 0 <= request.get("temperature", 1) <= 2:
            return "'temperature' must be between 0 and 2."
        return None
