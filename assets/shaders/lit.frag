in vec4 vAlbedo;
in vec3 vAmbient;
in vec3 vDiffuse;
in vec2 vUv;
in vec3 vWorldPos;
#ifdef SHADOWS
in vec4 vShadowPos;
uniform sampler2D uShadowMap;
uniform float uShadowStrength;
#endif

uniform sampler2D uMainTex;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;      // start, end in metres; end <= start means no fog

out vec4 fragColor;

#ifdef SHADOWS
float SunVisibility() {
  vec3 p = vShadowPos.xyz / vShadowPos.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Four taps soften the edge of the low-resolution map.
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.0;
  lit += step(p.z, texture(uShadowMap, p.xy + vec2(-0.5, -0.5) * texel).r);
  lit += step(p.z, texture(uShadowMap, p.xy + vec2(0.5, -0.5) * texel).r);
  lit += step(p.z, texture(uShadowMap, p.xy + vec2(-0.5, 0.5) * texel).r);
  lit += step(p.z, texture(uShadowMap, p.xy + vec2(0.5, 0.5) * texel).r);
  return mix(1.0, lit * 0.25, uShadowStrength);
}
#endif

void main() {
  vec4 albedo = vAlbedo * texture(uMainTex, vUv);
#ifdef SHADOWS
  vec3 light = vAmbient + vDiffuse * SunVisibility();
#else
  vec3 light = vAmbient + vDiffuse;
#endif
  vec3 color = albedo.rgb * light;
  if (uFogRange.y > uFogRange.x) {
    float d = length(vWorldPos - uCameraPos);
    float fog = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    color = mix(color, uFogColor, fog * fog * (3.0 - 2.0 * fog));
  }
  fragColor = vec4(color, albedo.a);
}
